// Generator of a long scenario: a line description of any length in whole
// kilometres (up to the longest the format allows, 1,000,000 m) that is dense
// with every kind of line, and a train description that runs it, both
// compiling without any fault. Used by the bad-input suite and the benchmark.
//
// The line is laid out in blocks of 1,000 m; block b starts at B = 1000 b and
// holds, from block 1 on:
//   B + 100  a speed board                     (line)
//   B + 200  a curve of 300 m, class and side changing from block to block
//   B + 300  a signal                          (train)
//   B + 500  a station, every 20th block       (train; block 0 has the first)
//   B + 700  a sign board, every 50th block    (line)
//   B + 800  a slowdown, blocks 25, 75, 125... (train; 2,000 m long, alternately
//            slow and fast, its warning point at B - 400)
//   B + 900  an abatement point, blocks 5, 15, 25... (train; cell of B + 850)
//   B .. B + 900  a mountain stretch, every 25th block (line)
// and a gradient line every 50 m of the whole line. Every placed thing has a
// cell of its own, and the cells the track cell checks need are free.
#pragma once

#include <cstdint>
#include <string>

struct GeneratedDescriptions {
  std::string line;
  std::string train;
  int32_t line_count = 0;
  int32_t train_count = 0;
};

namespace long_line {

inline void add_line(std::string& text, int32_t& count, const std::string& content) {
  text += content;
  text += "\r\n";
  ++count;
}

inline std::string str(int64_t v) { return std::to_string(v); }

inline std::string line_description(int32_t km, int32_t& count) {
  const int64_t length = int64_t{1000} * km;
  std::string t;
  add_line(t, count, "[generale]");
  add_line(t, count, "lunghezza percorso, " + str(length));
  add_line(t, count, "progressiva chilometrica uno, 0, " + str(length) + ", 1");
  add_line(t, count, "progressiva chilometrica due, 0, 0, 0");
  add_line(t, count, "progressiva chilometrica tre, 0, 0, 0");
  add_line(t, count, "sfondo uno, 1");
  add_line(t, count, "sfondo due, 0");
  add_line(t, count, "sfondo tre, 2");
  add_line(t, count, "ripetizione segnali 9 codici, 2000, " + str(length - 2000));
  add_line(t, count, "[curve]");
  for (int64_t b = 1; b < km; ++b) {
    std::string side = b % 2 == 0 ? "d" : "s";
    add_line(t, count, "curva" + side + str(1 + b % 6) + ", " + str(1000 * b + 200) + ", 300");
  }
  add_line(t, count, "[pendenze]");
  for (int64_t p = 50; p < length; p += 50) {
    add_line(t, count, "pendenza, " + str(p) + ", " + str((p / 50) % 41 - 20));
  }
  add_line(t, count, "[montagne]");
  for (int64_t b = 25; b < km; b += 25) {
    add_line(t, count, "montagna, " + str(1000 * b) + ", " + str(1000 * b + 900) + ", 12");
  }
  add_line(t, count, "[cartelli]");
  for (int64_t b = 1; b < km; ++b) {
    std::string v = str(60 + 5 * (b % 20));
    add_line(t, count,
             "indicatori_vmax, " + str(1000 * b + 100) + ", " + v + ", " + v + ", " + v + ", " +
                 str(b % 3) + ", " + v + ", " + v + ", " + v + ", " + str(b % 3));
  }
  add_line(t, count, "[indicazioni]");
  for (int64_t b = 50; b < km; b += 50) {
    add_line(t, count,
             "cartello_indicatore, " + str(1000 * b + 700) + ", (KM " + str(b) + ")(LOCALITA " +
                 str(b) + ")");
  }
  add_line(t, count, "[fine]");
  return t;
}

inline std::string station_line(int64_t position, int kind, int64_t zone, int64_t seconds,
                                const std::string& name) {
  return "stazione, " + str(position) + ", " + str(kind) + ", " + str(zone) +
         ", 0, 0, 0, 1, 1, 0, 4, 1, 1, 1, " + str(seconds / 3600) + ", " + str(seconds / 60 % 60) +
         ", " + str(seconds % 60) + ", " + name;
}

inline std::string train_description(int32_t km, int32_t& count) {
  std::string t;
  add_line(t, count, "[generale]");
  add_line(t, count, "numero vetture, 8");
  add_line(t, count, "percentuale massa frenata, 120");
  add_line(t, count, "sabbia, 200");
  add_line(t, count, "orologio, 6, 0, 0");
  add_line(t, count, "[aderenze]");
  for (int64_t b = 0; b < km; b += 100) {
    add_line(t, count, "aderenza, " + str(1000 * b) + ", " + str(b % 200 == 0 ? 100 : 90));
  }
  add_line(t, count, "[vel_limite]");
  for (int64_t b = 0; b < km; b += 50) {
    add_line(t, count, "velocita, " + str(1000 * b) + ", " + str(b % 100 == 0 ? 160 : 140));
  }
  add_line(t, count, "[stazioni]");
  // At 40 m/s from 6:00; one station every 20 km, the first one in block 0.
  add_line(t, count, station_line(500, 8, 300, 6 * 3600, "ORIGINE"));
  for (int64_t b = 20; b < km; b += 20) {
    int kind = b + 20 >= km ? 2 : 12;
    add_line(t, count,
             station_line(1000 * b + 500, kind, 200, 6 * 3600 + 25 * b, "FERMATA " + str(b)));
  }
  add_line(t, count, "[rallentamenti]");
  for (int64_t b = 25; b + 3 < km; b += 50) {
    std::string speed = (b / 50) % 2 == 0 ? "60" : "120";
    add_line(t, count, "rallentamento, " + str(1000 * b + 800) + ", " + speed + ", 2000, 1, 1, 0");
  }
  add_line(t, count, "[segnali]");
  for (int64_t b = 1; b < km; ++b) {
    add_line(t, count, "segnale, " + str(1000 * b + 300) + ", 2, 4, 1, 1, 0, 2, 2, 1, 1, 0");
  }
  add_line(t, count, "[abbattimenti]");
  for (int64_t b = 5; b < km; b += 10) {
    add_line(t, count, "abbattimento, " + str(1000 * b + 900) + ", 100");
  }
  add_line(t, count, "[fine]");
  return t;
}

}  // namespace long_line

// km: the line's length in km, from 2 to 1000.
inline GeneratedDescriptions generate_long_line(int32_t km = 1000) {
  GeneratedDescriptions d;
  d.line = long_line::line_description(km, d.line_count);
  d.train = long_line::train_description(km, d.train_count);
  return d;
}
