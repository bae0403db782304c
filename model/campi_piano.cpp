#include "model/campi_piano.h"

#include <bit>
#include <cstring>

#include "model/numeri.h"
#include "model/profilo.h"
#include "model/scrittore.h"

namespace campi_piano {

uint64_t posizione(int32_t k, int32_t calcolati) {
  const uint64_t interi = static_cast<uint64_t>(calcolati < 2 ? calcolati : 2);
  const uint64_t reali = static_cast<uint64_t>(calcolati) - interi;
  const uint64_t punto = static_cast<uint64_t>(k);
  if (punto <= interi) return larghezza_intero * punto;
  if (punto <= interi + reali)
    return larghezza_intero * interi + larghezza_reale * (punto - interi);
  return larghezza_intero * interi + larghezza_reale * reali +
         larghezza_vuoto * (punto - interi - reali);
}

namespace {

uint64_t bit_di(const double* v) {
  uint64_t u;
  std::memcpy(&u, v, 8);
  return u;
}

void metti_parola(uint8_t* p, uint64_t parola) { std::memcpy(p, &parola, 8); }

// Four doubles as four fields, 40 bytes laid as five 64-bit words: one store
// of a field's code and another of its value, unaligned, cost more than the
// whole plan takes to compute.
void metti_quattro_reali(uint8_t* p, const double* v) {
  constexpr uint64_t codice = Profilo::reale;
  const uint64_t a = bit_di(v), b = bit_di(v + 1), c = bit_di(v + 2), d = bit_di(v + 3);
  metti_parola(p, codice | a << 16);
  metti_parola(p + 8, a >> 48 | codice << 16 | b << 32);
  metti_parola(p + 16, b >> 32 | codice << 32 | c << 48);
  metti_parola(p + 24, c >> 16 | codice << 48);
  metti_parola(p + 32, d);
}

}  // namespace

void metti_calcolati(uint8_t* p, const double* coordinata, int32_t da, int32_t a) {
  int32_t k = da;
  for (; k < a && k < 2; ++k, ++coordinata, p += larghezza_intero) {
    Scrittore::metti_u16(p, Profilo::intero);
    Scrittore::metti_u16(p + 2, static_cast<uint16_t>(bassi_16(static_cast<int64_t>(*coordinata))));
  }
  if constexpr (std::endian::native == std::endian::little) {
    for (; a - k >= 4; k += 4, coordinata += 4, p += 4 * larghezza_reale) {
      metti_quattro_reali(p, coordinata);
    }
  }
  constexpr uint8_t codice_reale[2] = {Profilo::reale, 0};
  for (; k < a; ++k, ++coordinata, p += larghezza_reale) {
    std::memcpy(p, codice_reale, 2);
    Scrittore::metti_f64(p + 2, *coordinata);
  }
}

}  // namespace campi_piano
