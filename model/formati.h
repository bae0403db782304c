// Facts of the three compiled files, shared by their writers (model/) and by
// the decoders of the authoring tools: sizes of the records and the cells,
// the offsets of the cell's fields, the plan's type codes and field widths,
// and the turn rates of the curve classes that the plan is laid with.
// docs/formats.md describes the same layouts for people.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace formati {

// ---- The ground plan, "<route>_linea.dat" ----
// Two series of tagged values, every first coordinate then every second one:
// a 16-bit type code, then the value that the code announces.
enum Tag : uint16_t { vuoto = 0, intero = 2, reale = 5 };
constexpr size_t larghezza_intero = 4;  // code, 16-bit integer
constexpr size_t larghezza_reale = 10;  // code, double
constexpr size_t larghezza_vuoto = 2;   // code alone

// The curve classes of a curve line: the class digit of its keyword and the
// turn rate of its points, in radians per metre, in the order the reader
// tests them.
struct ClasseCurva {
  std::string_view cifra;
  double c;
};
constexpr std::array<ClasseCurva, 6> classi_curva = {{
    {"1", 0.0001},
    {"2", 0.0002},
    {"3", 0.0004},
    {"4", 0.001},
    {"5", 0.002},
    {"6", 0.003},
}};

// ---- The station table, "<route>_<train>.sim" ----
// 87 records; each takes this many bytes besides the bytes of its name.
constexpr size_t larghezza_stazione = 34;

// ---- The track cells, "<route>_<train>.dat" ----
constexpr size_t larghezza_tratto = 15;
// Where each field of a cell starts within its 15 bytes.
namespace campo_tratto {
constexpr size_t tipo = 0;      // 8-bit
constexpr size_t valore_1 = 1;  // the four values: signed 16-bit
constexpr size_t valore_2 = 3;
constexpr size_t valore_3 = 5;
constexpr size_t valore_4 = 7;
constexpr size_t tempo_segnale = 9;  // the six 8-bit fields
constexpr size_t codice_avvicinamento = 10;
constexpr size_t tipo_montagna = 11;
constexpr size_t velocita_limite = 12;
constexpr size_t pendenza = 13;
constexpr size_t aderenza = 14;
}  // namespace campo_tratto

}  // namespace formati
