// Little-endian writer that streams through one buffer into a file: at the
// file's end, or from a place of its own in a file that is written at its
// places throughout.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

#include "model/file_sistema.h"

class Scrittore {
 public:
  explicit Scrittore(file_sistema::FileNuovo& file) : file_(file), buffer_(new uint8_t[capienza]) {}
  // Writes from byte posizione of the file on.
  Scrittore(file_sistema::FileNuovo& file, uint64_t posizione)
      : file_(file), buffer_(new uint8_t[capienza]), a_posto_(true), posizione_(posizione) {}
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
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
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
  // The size of the buffer, and the largest run that spazio() hands out.
  // Every write to a file costs the system a fixed toll besides its bytes:
  // a megabyte in four writes instead of sixteen is written sooner.
  static constexpr size_t capienza = size_t{256} << 10;

  // The room left in the buffer before it must be written out.
  size_t posto() const { return capienza - usati_; }

  // Room for the next n bytes in the buffer, which is written out first if
  // they do not fit; the caller fills all n. For long runs of fields laid
  // out in place. REQUIRES: n <= capienza.
  [[gnu::always_inline]] uint8_t* spazio(size_t n) {
    if (n > posto()) svuota();
    uint8_t* p = buffer_.get() + usati_;
    usati_ += n;
    return p;
  }

  // A field that fits in the buffer is a plain copy, kept inline even when
  // building for size: the ground plan alone is millions of fields.
  [[gnu::always_inline]] void byte(const void* dati, size_t n) {
    if (n <= posto()) {
      std::memcpy(buffer_.get() + usati_, dati, n);
      usati_ += n;
      return;
    }
    a_blocchi(static_cast<const uint8_t*>(dati), n);
  }

 private:
  void a_blocchi(const uint8_t* p, size_t n) {
    while (n > 0) {
      if (posto() == 0) svuota();
      size_t k = posto();
      if (k > n) k = n;
      std::memcpy(buffer_.get() + usati_, p, k);
      usati_ += k;
      p += k;
      n -= k;
    }
  }

 public:
  // Writes out what the buffer holds. False once any write has failed.
  bool svuota() {
    if (usati_ > 0) {
      const bool scritto = a_posto_ ? file_.scrivi_a(posizione_, buffer_.get(), usati_)
                                    : file_.scrivi(buffer_.get(), usati_);
      if (!scritto) ok_ = false;
      posizione_ += usati_;
      usati_ = 0;
    }
    return ok_;
  }

 private:
  file_sistema::FileNuovo& file_;
  std::unique_ptr<uint8_t[]> buffer_;
  size_t usati_ = 0;
  bool ok_ = true;
  bool a_posto_ = false;    // written at posizione_ rather than at the end
  uint64_t posizione_ = 0;  // where the buffer goes when written out
};
