// Little-endian writer that streams through one buffer into a file: at the
// file's end, or from a place of its own in a file that is written at its
// places throughout.
//
// The file is written in chunks of the buffer's size that start and end on
// multiples of that size in the file (the first from the writer's place up
// to the next such boundary): the system can hold such a chunk in a few
// large pages of its cache, and writes it in about a third less time than
// one that straddles them. The buffer runs a page past the boundary, so
// that a field is not cut there; when the buffer is full, what it holds is
// written up to the boundary and the rest, less than a page, moves to the
// buffer's start, which is on a page of memory, where the system copies
// fastest.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

#include "model/file_sistema.h"

class Scrittore {
 public:
  explicit Scrittore(file_sistema::FileNuovo& file)
      : file_(file),
        memoria_(new uint8_t[capienza + 2 * pagina]),
        buffer_(allinea(memoria_.get())) {}
  // Writes from byte posizione of the file on.
  Scrittore(file_sistema::FileNuovo& file, uint64_t posizione)
      : file_(file),
        memoria_(new uint8_t[capienza + 2 * pagina]),
        buffer_(allinea(memoria_.get())),
        a_posto_(true),
        posizione_(posizione),
        limite_(capienza - posizione % capienza + pagina) {}
  ~Scrittore() { svuota(); }
  Scrittore(const Scrittore&) = delete;
  Scrittore& operator=(const Scrittore&) = delete;

  void u8(uint8_t v) { byte(&v, 1); }
  void u16(uint16_t v) {
    uint8_t b[2];
    metti_u16(b, v);
    byte(b, 2);
  }
  void i16(int16_t v) { u16(static_cast<uint16_t>(v)); }
  void i32(int32_t v) {
    uint32_t u = static_cast<uint32_t>(v);
    uint8_t b[4] = {static_cast<uint8_t>(u), static_cast<uint8_t>(u >> 8),
                    static_cast<uint8_t>(u >> 16), static_cast<uint8_t>(u >> 24)};
    byte(b, 4);
  }
  void f64(double v) {
    uint8_t b[8];
    metti_f64(b, v);
    byte(b, 8);
  }
  // The 2 bytes of v, little-endian, at p.
  static void metti_u16(uint8_t* p, uint16_t v) {
    if constexpr (std::endian::native == std::endian::little) {
      std::memcpy(p, &v, 2);  // one store, where a build for size would make two
    } else {
      p[0] = static_cast<uint8_t>(v);
      p[1] = static_cast<uint8_t>(v >> 8);
    }
  }
  // The 8 bytes of v, little-endian, at p.
  static void metti_f64(uint8_t* p, double v) {
    if constexpr (std::endian::native == std::endian::little) {
      std::memcpy(p, &v, 8);
    } else {
      uint64_t u;
      std::memcpy(&u, &v, 8);
      for (int i = 0; i < 8; ++i) p[i] = static_cast<uint8_t>(u >> (8 * i));
    }
  }
  // A text: unsigned 16-bit length, then its bytes.
  void testo(std::string_view t) {
    u16(static_cast<uint16_t>(t.size()));
    byte(t.data(), t.size());
  }
  // The size of a chunk of the file, written at once. Every write to a
  // file costs the system a fixed toll besides its bytes: a megabyte in four
  // writes instead of sixteen is written sooner.
  static constexpr size_t capienza = size_t{256} << 10;

  // The room left in the buffer before it must be written out.
  size_t posto() const { return limite_ - usati_; }

  // Room for the next n bytes in the buffer, which fai_posto() makes first
  // if they do not fit; the caller fills all n. For long runs of fields laid
  // out in place, sized by posto() after fai_posto(). REQUIRES: n <=
  // capienza - pagina. A run longer than the chunk's room empties the
  // buffer and takes all of it; the chunks are aligned again at the next
  // boundary that the buffer crosses.
  [[gnu::always_inline]] uint8_t* spazio(size_t n) {
    if (n > posto()) fai_posto();
    if (n > posto()) [[unlikely]] {
      scrivi(usati_);
      limite_ = capienza + pagina;
    }
    uint8_t* p = buffer_ + usati_;
    usati_ += n;
    return p;
  }

  // A field that fits in the buffer is a plain copy, kept inline even when
  // building for size: the ground plan alone is millions of fields.
  [[gnu::always_inline]] void byte(const void* dati, size_t n) {
    if (n <= posto()) {
      std::memcpy(buffer_ + usati_, dati, n);
      usati_ += n;
      return;
    }
    a_blocchi(static_cast<const uint8_t*>(dati), n);
  }

 private:
  void a_blocchi(const uint8_t* p, size_t n) {
    while (n > 0) {
      if (posto() == 0) fai_posto();
      size_t k = posto();
      if (k > n) k = n;
      std::memcpy(buffer_ + usati_, p, k);
      usati_ += k;
      p += k;
      n -= k;
    }
  }

 public:
  // Writes out what the buffer holds. False once any write has failed.
  bool svuota() {
    scrivi(usati_);
    return ok_;
  }

  // The size of a page of memory and of the file, on every system we run on.
  static constexpr size_t pagina = 4096;

  // Makes room when the buffer is full: the bytes up to the last chunk
  // boundary of the file within the buffer go out, and the rest moves to the
  // start of the buffer, which then runs to a page past the next boundary.
  // Without a chunk boundary within it, all of them go out.
  void fai_posto() {
    const uint64_t fine = posizione_ + usati_;
    const uint64_t confine = fine - fine % capienza;
    if (confine <= posizione_) {
      scrivi(usati_);
    } else {
      const size_t fuori = static_cast<size_t>(confine - posizione_);
      scrivi(fuori);
      std::memmove(buffer_, buffer_ + fuori, usati_);
    }
    limite_ = capienza - static_cast<size_t>(posizione_ % capienza) + pagina;
  }

 private:
  static uint8_t* allinea(uint8_t* p) {
    const auto indirizzo = reinterpret_cast<uintptr_t>(p);
    return p + (pagina - indirizzo % pagina) % pagina;
  }

  // Writes the first n bytes that the buffer holds; usati_ keeps the count
  // of those left.
  void scrivi(size_t n) {
    if (n == 0) return;
    const bool scritto =
        a_posto_ ? file_.scrivi_a(posizione_, buffer_, n) : file_.scrivi(buffer_, n);
    if (!scritto) ok_ = false;
    posizione_ += n;
    usati_ -= n;
  }

  file_sistema::FileNuovo& file_;
  std::unique_ptr<uint8_t[]> memoria_;
  uint8_t* buffer_;
  size_t usati_ = 0;
  bool ok_ = true;
  bool a_posto_ = false;               // written at posizione_ rather than at the end
  uint64_t posizione_ = 0;             // where the buffer goes when written out
  size_t limite_ = capienza + pagina;  // the room of the buffer for this chunk
};
