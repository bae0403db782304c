// The fields of one series of the compiled line file, a coordinate of every
// point from metre 0 to the last: a 16-bit type code, then the value that the
// code announces. Points 0 and 1 are integers, the computed points doubles,
// the points beyond them empty.
#pragma once

#include <cstddef>
#include <cstdint>

#include "model/numeri.h"
#include "model/profilo.h"
#include "model/scrittore.h"

namespace campi_piano {

// Where the field of point k starts within its series, when the first
// calcolati points are computed. REQUIRES: 0 <= k, calcolati is 0 or >= 2.
uint64_t posizione(int32_t k, int32_t calcolati);

// The bytes of a series of punti points, the first calcolati computed.
inline uint64_t lunghezza_serie(int32_t calcolati, int32_t punti) {
  return posizione(punti, calcolati);
}

// The width of the field of computed point k.
inline size_t larghezza(int32_t k) {
  return k < 2 ? formati::larghezza_intero : formati::larghezza_reale;
}

// Lays the field of a computed point from 2 on, whose coordinate is v, at
// p, which has room for larghezza_reale bytes.
[[gnu::always_inline]] inline void metti_reale(uint8_t* p, double v) {
  Scrittore::metti_u16(p, formati::reale);
  Scrittore::metti_f64(p + 2, v);
}

// Lays the field of computed point k, whose coordinate is v, at p, which has
// room for larghezza(k) bytes.
[[gnu::always_inline]] inline void metti_campo(uint8_t* p, int32_t k, double v) {
  if (k < 2) {
    Scrittore::metti_u16(p, formati::intero);
    Scrittore::metti_u16(p + 2, static_cast<uint16_t>(bassi_16(static_cast<int64_t>(v))));
  } else {
    metti_reale(p, v);
  }
}

}  // namespace campi_piano
