// Conversions shared by every subsystem: rounding to the nearest whole number
// with a half going to the even neighbour, and narrowing to a field's width.
#pragma once

#include <cstdint>

// v rounded to the nearest whole number, a half to the even neighbour, as
// nearbyint in the default rounding mode, which the program never changes.
// Adding and taking away 2^52 leaves that number for |v| < 2^52, since the
// sum has no fraction bits left; larger values are whole already, and a value
// that is not a number stays as it is. Only the sign of a zero result may
// differ from nearbyint's, and every caller turns the result into a whole
// number. Written out so that the package program needs no maths library.
double al_intero_vicino(double v);

// Rounds v to the nearest whole number, a half to the even neighbour. Returns
// false when v is not finite or the result does not fit 16 signed bits.
inline bool arrotonda_16(double v, int16_t& risultato) {
  double r = al_intero_vicino(v);
  if (!(r >= -32768.0 && r <= 32767.0)) return false;
  risultato = static_cast<int16_t>(r);
  return true;
}

// Storing into a narrower field keeps the low bits, with no error.
inline int16_t bassi_16(int64_t v) {
  return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint64_t>(v) & 0xFFFFu));
}
inline uint8_t bassi_8(int64_t v) { return static_cast<uint8_t>(static_cast<uint64_t>(v) & 0xFFu); }

// The cell of a placed thing at position p: round(p / 50 + 1), in double
// precision. Always fits, since p is a 32-bit value.
inline int64_t cella_di(int64_t p) {
  return static_cast<int64_t>(al_intero_vicino(static_cast<double>(p) / 50.0 + 1.0));
}

// round(p / 50), used by abatement points, gradients and zone ends.
inline int64_t indice_di(int64_t p) {
  return static_cast<int64_t>(al_intero_vicino(static_cast<double>(p) / 50.0));
}
