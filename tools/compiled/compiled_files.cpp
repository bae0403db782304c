/*
 * Decodes the three compiled files from bytes in memory, reading through Bounded, whose failure
 * flag stays set, so a decoder can read a run of fields and test failed() once. Where the data
 * does not fit, a decoder returns false by way of fail, with a message. compiled_kind tells from a
 * file's name which decoder suits it.
 */
#include "tools/compiled/compiled_files.h"

#include <cstddef>
#include <cstring>

#include "model/formati.h"

namespace {

// Little-endian reads that never pass the end of the bytes.
class Bounded {
 public:
  explicit Bounded(std::string_view bytes) : bytes_(bytes) {}

  size_t offset() const { return pos_; }
  size_t left() const { return bytes_.size() - pos_; }
  bool failed() const { return failed_; }

  uint64_t unsigned_value(size_t width) {
    // After a failure each further read gives 0 and does not advance, so later fields are not
    // taken from a shifted place.
    if (failed_ || left() < width) {
      failed_ = true;
      return 0;
    }
    uint64_t value = 0;
    for (size_t i = 0; i < width; ++i) {
      // The bytes 34 12 (hex) give 0x34 | 0x12 << 8 = 0x1234. Without the cast to unsigned char, a
      // byte of 0x80 or more could be sign-extended and overwrite the higher bits.
      value |= static_cast<uint64_t>(static_cast<unsigned char>(bytes_[pos_ + i])) << (8 * i);
    }
    pos_ += width;
    return value;
  }
  uint8_t u8() { return static_cast<uint8_t>(unsigned_value(1)); }
  // Reads at an offset of their own, wherever the last read ended.
  uint8_t u8_at(size_t at) {
    pos_ = at;
    return u8();
  }
  int16_t i16_at(size_t at) {
    pos_ = at;
    return i16();
  }
  // The unsigned step keeps the 16 bits as they are, and the signed cast then gives the sign: FF
  // FF is 65535, then -1.
  int16_t i16() { return static_cast<int16_t>(static_cast<uint16_t>(unsigned_value(2))); }
  uint16_t u16() { return static_cast<uint16_t>(unsigned_value(2)); }
  int32_t i32() { return static_cast<int32_t>(static_cast<uint32_t>(unsigned_value(4))); }
  double f64() {
    uint64_t bits = unsigned_value(8);
    double value;
    // Copies the bit pattern; a plain conversion would turn the integer's numeric value into a
    // double instead.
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
  // Only a view: the caller's bytes must outlive the reader.
  std::string_view bytes_;
  size_t pos_ = 0;
  bool failed_ = false;
};

// Returns false in every case, so a decoder can report and leave in one statement; error may be
// null.
bool fail(std::string* error, const std::string& message) {
  if (error != nullptr) *error = message;
  return false;
}

}  // namespace

// plan is assigned only after every check has passed, so a refused file leaves it as it was.
bool decode_plan(std::string_view bytes, DecodedPlan& plan, std::string* error) {
  Bounded in(bytes);
  std::vector<TaggedValue> values;
  while (in.left() > 0) {
    // Taken before the type code is read, so that messages point at the start of the value.
    size_t at = in.offset();
    TaggedValue v;
    v.tag = in.u16();
    if (v.tag == formati::intero) {
      v.value = in.i16();
    } else if (v.tag == formati::reale) {
      v.value = in.f64();
    } else if (v.tag != formati::vuoto && !in.failed()) {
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
  // All the x values come first, then all the y values: of six values, 0 to 2 are x and 3 to 5 are
  // y.
  size_t half = values.size() / 2;
  plan.x.assign(values.begin(), values.begin() + static_cast<ptrdiff_t>(half));
  plan.y.assign(values.begin() + static_cast<ptrdiff_t>(half), values.end());
  return true;
}

// The reads follow the order of the file, which is not that of the field numbers, and must not be
// rearranged. Records vary in length with nome, so each can be found only by reading those before
// it. On failure the table keeps what was read so far.
bool decode_stations(std::string_view bytes, StationTable& table, std::string* error) {
  Bounded in(bytes);
  for (size_t r = 0; r < table.size(); ++r) {
    size_t at = in.offset();
    stazione& s = table[r];
    s.tipo = in.u8();
    s.inizio_zona = in.i32();
    s.fine_zona = in.i32();
    s.posizione = in.i32();
    s.dato_4 = in.u8();
    // The inner call reads the 16-bit length first, then text takes that many bytes.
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
  // Bytes left over mean that the file does not match the layout, even though every record was
  // filled.
  if (in.left() > 0) {
    return fail(error, std::to_string(in.left()) + " bytes after the " +
                           std::to_string(table.size()) + " records (offset " +
                           std::to_string(in.offset()) + ")");
  }
  return true;
}

bool decode_cells(std::string_view bytes, std::vector<tratto>& cells, std::string* error) {
  namespace field = formati::campo_tratto;
  constexpr size_t cell_size = formati::larghezza_tratto;
  // An empty file is refused too, although 0 divides evenly.
  if (bytes.empty() || bytes.size() % cell_size != 0) {
    return fail(error, std::to_string(bytes.size()) + " bytes: the track cells take " +
                           std::to_string(cell_size) + " bytes each");
  }
  cells.assign(bytes.size() / cell_size, tratto{});
  for (size_t i = 0; i < cells.size(); ++i) {
    // Each cell gets a reader over its own bytes, so the field offsets count from the start of
    // that cell.
    Bounded in(bytes.substr(i * cell_size, cell_size));
    auto u8_at = [&in](size_t at) { return in.u8_at(at); };
    auto i16_at = [&in](size_t at) { return in.i16_at(at); };
    tratto& c = cells[i];
    c.tipo = u8_at(field::tipo);
    c.valore_1 = i16_at(field::valore_1);
    c.valore_2 = i16_at(field::valore_2);
    c.valore_3 = i16_at(field::valore_3);
    c.valore_4 = i16_at(field::valore_4);
    c.tempo_segnale = u8_at(field::tempo_segnale);
    c.codice_avvicinamento = u8_at(field::codice_avvicinamento);
    c.tipo_montagna = u8_at(field::tipo_montagna);
    c.velocita_limite = u8_at(field::velocita_limite);
    c.pendenza = u8_at(field::pendenza);
    c.aderenza = u8_at(field::aderenza);
  }
  return true;
}

CompiledKind compiled_kind(std::string_view name) {
  // Must be tested before ".dat", which a plan's name also ends with. The comparison is
  // case-sensitive, so "X.DAT" is other.
  if (name.ends_with("_linea.dat")) return CompiledKind::plan;
  if (name.ends_with(".sim")) return CompiledKind::stations;
  if (name.ends_with(".dat")) return CompiledKind::cells;
  return CompiledKind::other;
}
