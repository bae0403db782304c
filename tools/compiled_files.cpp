/*
 * Decodes the bytes of compiled files into ground plans, station tables and track cells, and tells
 * a file's kind from the ending of its name. The three decoders share one bounded reader whose
 * failure sticks, so that a whole value or record can be read first and tested once. Each returns
 * false with a message when the bytes do not fit its layout.
 */
#include "tools/compiled_files.h"

#include <cstddef>
#include <cstring>

namespace {

// Little-endian reads that never pass the end of the bytes.
class Bounded {
 public:
  explicit Bounded(std::string_view bytes) : bytes_(bytes) {}

  size_t offset() const { return pos_; }
  size_t left() const { return bytes_.size() - pos_; }
  bool failed() const { return failed_; }

  uint64_t unsigned_value(size_t width) {
    // A short read leaves pos_ where it was and sets failed_ for good: every later read gives 0 or
    // an empty text, even one that would fit.
    if (failed_ || left() < width) {
      failed_ = true;
      return 0;
    }
    uint64_t value = 0;
    for (size_t i = 0; i < width; ++i) {
      // The cast to unsigned char keeps a byte from 0x80 up from being sign-extended over the
      // higher ones. Bytes 34 12 (hex) give 0x34 | 0x12 << 8 = 0x1234.
      value |= static_cast<uint64_t>(static_cast<unsigned char>(bytes_[pos_ + i])) << (8 * i);
    }
    pos_ += width;
    return value;
  }
  uint8_t u8() { return static_cast<uint8_t>(unsigned_value(1)); }
  int16_t i16() { return static_cast<int16_t>(static_cast<uint16_t>(unsigned_value(2))); }
  uint16_t u16() { return static_cast<uint16_t>(unsigned_value(2)); }
  int32_t i32() { return static_cast<int32_t>(static_cast<uint32_t>(unsigned_value(4))); }
  double f64() {
    uint64_t bits = unsigned_value(8);
    double value;
    // Copies the bit pattern; a cast would convert the integer's value instead.
    std::memcpy(&value, &bits, sizeof value);
    return value;
  }
  std::string text(size_t n) {
    if (failed_ || left() < n) {
      failed_ = true;
      return {};
    }
    std::string value(bytes_.substr(pos_, n));
    pos_ += n;
    return value;
  }

 private:
  std::string_view bytes_;
  size_t pos_ = 0;
  bool failed_ = false;
};

bool fail(std::string* error, const std::string& message) {
  if (error != nullptr) *error = message;
  return false;
}

bool ends_with(std::string_view text, std::string_view end) {
  // The size test must come first: for a shorter text the subtraction would wrap and substr would
  // throw.
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

}  // namespace

bool decode_profile(std::string_view bytes, DecodedProfile& profile, std::string* error) {
  Bounded in(bytes);
  // Values are gathered here first, so that profile stays untouched when decoding fails.
  std::vector<TaggedValue> values;
  while (in.left() > 0) {
    size_t at = in.offset();
    TaggedValue v;
    v.tag = in.u16();
    // The tag decides how many bytes follow: two for 2, eight for 5, none for 0, which still
    // counts as a value.
    if (v.tag == 2) {
      v.value = in.i16();
    } else if (v.tag == 5) {
      v.value = in.f64();
    } else if (v.tag != 0 && !in.failed()) {
      return fail(
          error, "unknown type code " + std::to_string(v.tag) + " at offset " + std::to_string(at));
    }
    if (in.failed())
      return fail(error, "cut short inside the value at offset " + std::to_string(at));
    values.push_back(v);
  }
  if (values.empty() || values.size() % 2 != 0) {
    return fail(error, std::to_string(values.size()) +
                           " values: a ground plan holds two coordinates for every point");
  }
  // All x come first, then all y: of six values, 0 to 2 are x and 3 to 5 are y.
  size_t half = values.size() / 2;
  profile.x.assign(values.begin(), values.begin() + static_cast<ptrdiff_t>(half));
  profile.y.assign(values.begin() + static_cast<ptrdiff_t>(half), values.end());
  return true;
}

bool decode_stations(std::string_view bytes, StationTable& table, std::string* error) {
  Bounded in(bytes);
  for (size_t r = 0; r < table.size(); ++r) {
    size_t at = in.offset();
    // Records are filled in place, so after a failure the table holds the records read so far and
    // must not be used.
    stazione& s = table[r];
    s.tipo = in.u8();
    s.inizio_zona = in.i32();
    s.fine_zona = in.i32();
    s.posizione = in.i32();
    s.dato_4 = in.u8();
    // The name's length stands before it in two bytes, so records vary in size and must be read in
    // sequence.
    s.nome = in.text(in.u16());
    s.dato_7 = in.i16();
    s.dato_8 = in.i16();
    s.dato_10 = in.i16();
    s.dato_11 = in.i16();
    s.dato_12 = in.i16();
    s.dato_9 = in.u8();
    s.dato_13 = in.u8();
    s.dato_6 = in.u8();
    s.dato_5 = in.u8();
    s.orario = in.i32();
    if (in.failed()) {
      return fail(error, "cut short inside record " + std::to_string(r) + " (offset " +
                             std::to_string(at) + ")");
    }
  }
  // With names of varying length the right size is known only now, after the last record.
  if (in.left() > 0) {
    return fail(error, std::to_string(in.left()) + " bytes after the 87 records (offset " +
                           std::to_string(in.offset()) + ")");
  }
  return true;
}

bool decode_cells(std::string_view bytes, std::vector<tratto>& cells, std::string* error) {
  constexpr size_t cell_size = 15;
  // A cell is 1 + 4 * 2 + 6 * 1 = 15 bytes, so this test ensures that no read in the loop below
  // can run short.
  if (bytes.empty() || bytes.size() % cell_size != 0) {
    return fail(error, std::to_string(bytes.size()) + " bytes: the track cells take 15 bytes each");
  }
  Bounded in(bytes);
  cells.assign(bytes.size() / cell_size, tratto{});
  for (auto& c : cells) {
    c.tipo = in.u8();
    c.valore_1 = in.i16();
    c.valore_2 = in.i16();
    c.valore_3 = in.i16();
    c.valore_4 = in.i16();
    c.tempo_segnale = in.u8();
    c.codice_avvicinamento = in.u8();
    c.tipo_montagna = in.u8();
    c.velocita_limite = in.u8();
    c.pendenza = in.u8();
    c.aderenza = in.u8();
  }
  return true;
}

CompiledKind compiled_kind(std::string_view name) {
  // Must be tested before ".dat", which these names end with too.
  if (ends_with(name, "_linea.dat")) return CompiledKind::profile;
  if (ends_with(name, ".sim")) return CompiledKind::stations;
  if (ends_with(name, ".dat")) return CompiledKind::cells;
  return CompiledKind::other;
}
