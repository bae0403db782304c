/*
 * Computes a field's byte offset in closed form, from the widths of the fields before it.
 */
#include "model/campi_piano.h"

namespace campi_piano {

using formati::larghezza_intero;
using formati::larghezza_reale;
using formati::larghezza_vuoto;

uint64_t posizione(int32_t k, int32_t calcolati) {
  const uint64_t interi = static_cast<uint64_t>(calcolati < 2 ? calcolati : 2);
  const uint64_t reali = static_cast<uint64_t>(calcolati) - interi;
  const uint64_t punto = static_cast<uint64_t>(k);
  if (punto <= interi) return larghezza_intero * punto;
  if (punto <= interi + reali)
    return larghezza_intero * interi + larghezza_reale * (punto - interi);
  // With 4 computed points, point 5 starts at 4*2 + 10*2 + 2*1 = 30.
  return larghezza_intero * interi + larghezza_reale * reali +
         larghezza_vuoto * (punto - interi - reali);
}

}  // namespace campi_piano
