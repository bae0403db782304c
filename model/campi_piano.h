// The fields of one series of the compiled line file, a coordinate of every
// point from metre 0 to the last: a 16-bit type code, then the value that the
// code announces. Points 0 and 1 are integers, the computed points doubles,
// the points beyond them empty.
#pragma once

#include <cstddef>
#include <cstdint>

namespace campi_piano {

constexpr size_t larghezza_intero = 4;
constexpr size_t larghezza_reale = 10;
constexpr size_t larghezza_vuoto = 2;

// Where the field of point k starts within its series, when the first
// calcolati points are computed. REQUIRES: 0 <= k, calcolati is 0 or >= 2.
uint64_t posizione(int32_t k, int32_t calcolati);

// The bytes of a series of punti points, the first calcolati computed.
inline uint64_t lunghezza_serie(int32_t calcolati, int32_t punti) {
  return posizione(punti, calcolati);
}

// Lays the fields of the computed points da to a - 1 at p, which has room for
// posizione(a) - posizione(da) bytes; coordinata[i] is the coordinate of
// point da + i. REQUIRES: a <= calcolati.
void metti_calcolati(uint8_t* p, const double* coordinata, int32_t da, int32_t a);

}  // namespace campi_piano
