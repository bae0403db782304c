// The station table in readable form: stations, sign-board texts and the
// settings of the line and the train in records 81 to 86.
#include <cstdio>
#include <string>

#include "model/tipi.h"
#include "model/utf8.h"
#include "tools/compiled/table_roles.h"
#include "tools/dump/dump.h"
#include "tools/system/message_text.h"

namespace {

// Hours are not wrapped at 24 and a negative time gets one leading sign: 90061 gives "25:01:01"
// and -61 gives "-00:01:01". The sign is taken off first because division and remainder would
// otherwise put a minus in each part.
std::string clock_text(int64_t seconds) {
  bool negative = seconds < 0;
  int64_t s = negative ? -seconds : seconds;
  char text[48];
  std::snprintf(text, sizeof text, "%s%02lld:%02lld:%02lld", negative ? "-" : "",
                static_cast<long long>(s / 3600), static_cast<long long>(s / 60 % 60),
                static_cast<long long>(s % 60));
  return text;
}

// Prints the three stored values as they stand, with no carry from seconds to minutes or from
// minutes to hours.
std::string clock_text(int16_t h, int16_t m, int16_t s) {
  char text[32];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", h, m, s);
  return text;
}

// Callers must keep r from 0 to numero_record - 1; the cast would turn a negative r into a huge
// index.
const stazione& rec(const StationTable& t, int r) { return t[static_cast<size_t>(r)]; }

// Only 1 means falling, so a cleared definition with 0 reads as rising.
const char* direction(int32_t c) { return c == 1 ? "falling" : "rising"; }

// Also used for the raw list of all records, where the keys keep their station names even though
// records 81 to 86 store other things in the same fields. The name is converted because the JSON
// library by default refuses to write text that is not valid UTF-8.
nlohmann::json station_json(const stazione& s, int r) {
  return {{"record", r},
          {"kind_code", s.tipo},
          {"position_m", s.posizione},
          {"zone_start_m", s.inizio_zona},
          {"zone_end_m", s.fine_zona},
          {"name", in_utf8(s.nome)},
          {"field_4", s.dato_4},
          {"field_5", s.dato_5},
          {"field_6", s.dato_6},
          {"field_7", s.dato_7},
          {"field_8", s.dato_8},
          {"field_9", s.dato_9},
          {"field_10", s.dato_10},
          {"field_11", s.dato_11},
          {"field_12", s.dato_12},
          {"field_13", s.dato_13},
          {"time_s", s.orario},
          {"time", clock_text(s.orario)}};
}

}  // namespace

void stations_text(std::ostream& out, const StationTable& t) {
  int stations = station_count(t);
  // Stations grow upwards from record 1 and sign boards downwards from record_cartelli; the two
  // bounds split the table for all the loops below.
  int lowest_sign = lowest_sign_record(t);
  out << "stations: " << stations << "\n";
  for (int r = 1; r <= stations; ++r) {
    const auto& s = rec(t, r);
    // int{} makes the stream print a number where a character-sized field would come out as a
    // letter, and the braces reject a type that int could not hold.
    out << "  record " << r << ": " << in_quotes(s.nome) << ", tipo " << int{s.tipo}
        << ", posizione " << s.posizione << " m, zone " << s.inizio_zona << " to " << s.fine_zona
        << " m, orario " << s.orario << " (" << clock_text(s.orario) << ")\n"
        << "    dato_4 " << int{s.dato_4} << ", dato_5 " << int{s.dato_5} << ", dato_6 "
        << int{s.dato_6} << ", dato_7 " << s.dato_7 << ", dato_8 " << s.dato_8 << ", dato_9 "
        << int{s.dato_9} << ", dato_10 " << s.dato_10 << ", dato_11 " << s.dato_11 << ", dato_12 "
        << s.dato_12 << ", dato_13 " << int{s.dato_13} << "\n";
  }
  // Both ends are counted: a lowest record two below record_cartelli means 3 boards, and one above
  // it means none.
  out << "sign boards: " << (record_cartelli + 1 - lowest_sign) << "\n";
  for (int r = record_cartelli; r >= lowest_sign; --r) {
    out << "  record " << r << ": " << in_quotes(rec(t, r).nome) << "\n";
  }
  // Record 0 belongs to neither group and is checked too. Data left between the last station and
  // the lowest sign board shows up here alone in the text form.
  for (int r = 0; r <= record_cartelli; ++r) {
    bool used = (r >= 1 && r <= stations) || r >= lowest_sign;
    if (!used && !azzerato(rec(t, r))) {
      out << "  record " << r << " is neither a station nor a sign board but is not cleared\n";
    }
  }
  out << "chainages (records 81 to 83, as ordered):\n";
  // Runs by rising record number, which goes from the third definition to the first.
  for (int r = record_progressiva_tre; r <= record_progressiva_uno; ++r) {
    const auto& s = rec(t, r);
    out << "  record " << r << ": from " << s.inizio_zona << " m, chainage " << s.fine_zona
        << " m, direction " << s.posizione << " (" << direction(s.posizione) << ")\n";
  }
  // From here on the station fields carry other values: inizio_zona was the start of a chainage
  // above, is the braked mass in this record and a background in the next. Each label therefore
  // belongs to its record as well as to its field.
  const auto& m = rec(t, record_treno_linea);
  out << "make-up and line (record 84): braked mass " << m.inizio_zona << " %, line length "
      << m.fine_zona << " m, cars " << m.posizione << "\n";
  const auto& b = rec(t, record_sfondi);
  out << "backgrounds (record 85): sfondo uno " << b.inizio_zona << ", sfondo tre " << b.fine_zona
      << ", sfondo due " << b.posizione << "; route " << in_quotes(b.nome) << "; mark " << b.dato_7
      << "; competition code " << b.orario << "\n";
  const auto& p = rec(t, record_ripetizione);
  out << "repetition of signals (record 86): from " << p.inizio_zona << " m to " << p.fine_zona
      << " m, " << p.posizione << " codes; train " << in_quotes(p.nome) << "; sand " << p.dato_7
      << "; clock " << clock_text(p.dato_10, p.dato_11, p.dato_12) << "\n";
}

nlohmann::json stations_json(const StationTable& t) {
  int stations = station_count(t);
  int lowest_sign = lowest_sign_record(t);
  nlohmann::json list = nlohmann::json::array();
  for (int r = 1; r <= stations; ++r) list.push_back(station_json(rec(t, r), r));
  nlohmann::json signs = nlohmann::json::array();
  for (int r = record_cartelli; r >= lowest_sign; --r) {
    signs.push_back({{"record", r}, {"text", in_utf8(rec(t, r).nome)}});
  }
  nlohmann::json chainages = nlohmann::json::array();
  for (int r = record_progressiva_tre; r <= record_progressiva_uno; ++r) {
    const auto& s = rec(t, r);
    chainages.push_back({{"record", r},
                         {"start_m", s.inizio_zona},
                         {"chainage_m", s.fine_zona},
                         {"direction", s.posizione}});
  }
  const auto& m = rec(t, record_treno_linea);
  const auto& b = rec(t, record_sfondi);
  const auto& p = rec(t, record_ripetizione);
  nlohmann::json records = nlohmann::json::array();
  // Takes in every record, used or not, so that values the named sections leave out can still be
  // read.
  for (int r = 0; r < numero_record; ++r) records.push_back(station_json(rec(t, r), r));
  // The library makes an object of a braced list only when each element is a pair that starts with
  // a string; one element of another shape would turn the whole list into an array.
  return {{"stations", list},
          {"sign_boards", signs},
          {"chainages", chainages},
          {"make_up", {{"braked_mass_percent", m.inizio_zona}, {"cars", m.posizione}}},
          {"line_length_m", m.fine_zona},
          {"backgrounds", {{"one", b.inizio_zona}, {"three", b.fine_zona}, {"two", b.posizione}}},
          {"route", in_utf8(b.nome)},
          {"mark", b.dato_7},
          {"competition_code", b.orario},
          {"signal_repetition",
           {{"start_m", p.inizio_zona}, {"end_m", p.fine_zona}, {"codes", p.posizione}}},
          {"train", in_utf8(p.nome)},
          {"sand", p.dato_7},
          {"clock",
           {{"hours", p.dato_10},
            {"minutes", p.dato_11},
            {"seconds", p.dato_12},
            {"time", clock_text(p.dato_10, p.dato_11, p.dato_12)}}},
          {"records", records}};
}

// Writes the stations only; sign boards and settings have no rows here.
void stations_csv(std::ostream& out, const StationTable& t) {
  out << "record,kind_code,position_m,zone_start_m,zone_end_m,time_s,time,name\n";
  for (int r = 1; r <= station_count(t); ++r) {
    const auto& s = rec(t, r);
    std::string name = in_utf8(s.nome);
    std::string escaped;
    // The name is always quoted, so a comma in it does not split the row, and a quote inside is
    // doubled: Rho "FS" becomes "Rho ""FS""". Going byte by byte is enough, as a UTF-8 character
    // of several bytes never contains the quote's byte.
    for (char c : name) escaped += c == '"' ? std::string("\"\"") : std::string(1, c);
    out << r << "," << int{s.tipo} << "," << s.posizione << "," << s.inizio_zona << ","
        << s.fine_zona << "," << s.orario << "," << clock_text(s.orario) << ",\"" << escaped
        << "\"\n";
  }
}
