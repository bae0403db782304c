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

inline void riga(std::string& testo, int32_t& righe, const std::string& contenuto) {
  testo += contenuto;
  testo += "\r\n";
  ++righe;
}

inline std::string n(int64_t v) { return std::to_string(v); }

inline std::string line_description(int32_t chilometri, int32_t& righe) {
  const int64_t lunghezza = int64_t{1000} * chilometri;
  std::string t;
  riga(t, righe, "[generale]");
  riga(t, righe, "lunghezza percorso, " + n(lunghezza));
  riga(t, righe, "progressiva chilometrica uno, 0, " + n(lunghezza) + ", 1");
  riga(t, righe, "progressiva chilometrica due, 0, 0, 0");
  riga(t, righe, "progressiva chilometrica tre, 0, 0, 0");
  riga(t, righe, "sfondo uno, 1");
  riga(t, righe, "sfondo due, 0");
  riga(t, righe, "sfondo tre, 2");
  riga(t, righe, "ripetizione segnali 9 codici, 2000, " + n(lunghezza - 2000));
  riga(t, righe, "[curve]");
  for (int64_t b = 1; b < chilometri; ++b) {
    std::string lato = b % 2 == 0 ? "d" : "s";
    riga(t, righe, "curva" + lato + n(1 + b % 6) + ", " + n(1000 * b + 200) + ", 300");
  }
  riga(t, righe, "[pendenze]");
  for (int64_t p = 50; p < lunghezza; p += 50) {
    riga(t, righe, "pendenza, " + n(p) + ", " + n((p / 50) % 41 - 20));
  }
  riga(t, righe, "[montagne]");
  for (int64_t b = 25; b < chilometri; b += 25) {
    riga(t, righe, "montagna, " + n(1000 * b) + ", " + n(1000 * b + 900) + ", 12");
  }
  riga(t, righe, "[cartelli]");
  for (int64_t b = 1; b < chilometri; ++b) {
    std::string v = n(60 + 5 * (b % 20));
    riga(t, righe,
         "indicatori_vmax, " + n(1000 * b + 100) + ", " + v + ", " + v + ", " + v + ", " +
             n(b % 3) + ", " + v + ", " + v + ", " + v + ", " + n(b % 3));
  }
  riga(t, righe, "[indicazioni]");
  for (int64_t b = 50; b < chilometri; b += 50) {
    riga(
        t, righe,
        "cartello_indicatore, " + n(1000 * b + 700) + ", (KM " + n(b) + ")(LOCALITA " + n(b) + ")");
  }
  riga(t, righe, "[fine]");
  return t;
}

inline std::string stazione(int64_t posizione, int tipo, int64_t zona, int64_t secondi,
                            const std::string& nome) {
  return "stazione, " + n(posizione) + ", " + n(tipo) + ", " + n(zona) +
         ", 0, 0, 0, 1, 1, 0, 4, 1, 1, 1, " + n(secondi / 3600) + ", " + n(secondi / 60 % 60) +
         ", " + n(secondi % 60) + ", " + nome;
}

inline std::string train_description(int32_t chilometri, int32_t& righe) {
  std::string t;
  riga(t, righe, "[generale]");
  riga(t, righe, "numero vetture, 8");
  riga(t, righe, "percentuale massa frenata, 120");
  riga(t, righe, "sabbia, 200");
  riga(t, righe, "orologio, 6, 0, 0");
  riga(t, righe, "[aderenze]");
  for (int64_t b = 0; b < chilometri; b += 100) {
    riga(t, righe, "aderenza, " + n(1000 * b) + ", " + n(b % 200 == 0 ? 100 : 90));
  }
  riga(t, righe, "[vel_limite]");
  for (int64_t b = 0; b < chilometri; b += 50) {
    riga(t, righe, "velocita, " + n(1000 * b) + ", " + n(b % 100 == 0 ? 160 : 140));
  }
  riga(t, righe, "[stazioni]");
  // At 40 m/s from 6:00; one station every 20 km, the first one in block 0.
  riga(t, righe, stazione(500, 8, 300, 6 * 3600, "ORIGINE"));
  for (int64_t b = 20; b < chilometri; b += 20) {
    int tipo = b + 20 >= chilometri ? 2 : 12;
    riga(t, righe, stazione(1000 * b + 500, tipo, 200, 6 * 3600 + 25 * b, "FERMATA " + n(b)));
  }
  riga(t, righe, "[rallentamenti]");
  for (int64_t b = 25; b + 3 < chilometri; b += 50) {
    std::string velocita = (b / 50) % 2 == 0 ? "60" : "120";
    riga(t, righe, "rallentamento, " + n(1000 * b + 800) + ", " + velocita + ", 2000, 1, 1, 0");
  }
  riga(t, righe, "[segnali]");
  for (int64_t b = 1; b < chilometri; ++b) {
    riga(t, righe, "segnale, " + n(1000 * b + 300) + ", 2, 4, 1, 1, 0, 2, 2, 1, 1, 0");
  }
  riga(t, righe, "[abbattimenti]");
  for (int64_t b = 5; b < chilometri; b += 10) {
    riga(t, righe, "abbattimento, " + n(1000 * b + 900) + ", 100");
  }
  riga(t, righe, "[fine]");
  return t;
}

}  // namespace long_line

// chilometri: the line's length in km, from 2 to 1000.
inline GeneratedDescriptions generate_long_line(int32_t chilometri = 1000) {
  GeneratedDescriptions d;
  d.line = long_line::line_description(chilometri, d.line_count);
  d.train = long_line::train_description(chilometri, d.train_count);
  return d;
}
