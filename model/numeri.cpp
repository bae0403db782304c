/*
 * Rounds doubles to whole numbers with plain arithmetic.
 */
#include "model/numeri.h"

// Written negated, the range test also catches NaN; 2.5 gives 2, 3.5 gives 4.
double al_intero_vicino(double v) {
  constexpr double due_alla_52 = 4503599627370496.0;
  if (!(v > -due_alla_52 && v < due_alla_52)) return v;
  return v >= 0 ? (v + due_alla_52) - due_alla_52 : (v - due_alla_52) + due_alla_52;
}
