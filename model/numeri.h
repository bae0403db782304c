// Conversions shared by every subsystem: rounding to the nearest whole number
// with a half going to the even neighbour, and narrowing to a field's width.
#pragma once

#include <cmath>
#include <cstdint>

// Rounds v to the nearest whole number, a half to the even neighbour. Returns
// false when v is not finite or the result does not fit 32 signed bits.
inline bool arrotonda_32(double v, int32_t& risultato) {
  double r = std::nearbyint(v);  // default rounding mode: to nearest, ties to even
  if (!(r >= -2147483648.0 && r <= 2147483647.0)) return false;
  risultato = static_cast<int32_t>(r);
  return true;
}

// Same for a signed 16-bit result.
inline bool arrotonda_16(double v, int16_t& risultato) {
  double r = std::nearbyint(v);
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
  return static_cast<int64_t>(std::nearbyint(static_cast<double>(p) / 50.0 + 1.0));
}

// round(p / 50), used by abatement points, gradients and zone ends.
inline int64_t indice_di(int64_t p) {
  return static_cast<int64_t>(std::nearbyint(static_cast<double>(p) / 50.0));
}
