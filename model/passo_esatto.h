// A coordinate on a straight goes on by whole steps of its bits while it stays
// in one binade.
//
// On a straight each point is the last one plus the last step, and the step
// is the difference of the last two points: two roundings per point, each
// waiting on the one before. Where the last two values of a coordinate share
// their sign and their binade (their exponent), both are multiples of the
// binade's unit in the last place, so their difference is exact, and so is
// the sum of the last value and that difference as long as it stays in the
// binade: nothing is rounded. There the values go on by the same difference,
// and their bits by the same difference of the two mantissas, until the
// mantissa would leave its field. So the points of a long straight are laid
// by adding an integer to the bits, with no rounding to wait on, and they are
// bit for bit the points of the step formula.
#pragma once

#include <bit>
#include <cstdint>
#include <limits>

struct PassoEsatto {
  static constexpr uint64_t mantissa = (uint64_t{1} << 52) - 1;
  static constexpr uint64_t esponente_pieno = 0x7FF;  // infinities and NaNs
  static constexpr uint64_t sempre = std::numeric_limits<uint64_t>::max();

  uint64_t bit;     // the bits of the last value
  uint64_t passo;   // added to them at each point (the difference, wrapped)
  uint64_t quanti;  // how many further points stay exact; 0: the rule fails

  // The step from the last two values of a coordinate, prima then ultima.
  static PassoEsatto da(double prima, double ultima) {
    const auto a = std::bit_cast<uint64_t>(prima);
    const auto b = std::bit_cast<uint64_t>(ultima);
    if (a == 0 && b == 0) return {0, 0, sempre};  // +0 repeated stays +0
    const uint64_t alto = b >> 52;                // sign and exponent
    const uint64_t esponente = alto & esponente_pieno;
    // Zeros and subnormals are left to the formula: -0 - -0 is +0, and the
    // sum with +0 does not keep the sign.
    if (a >> 52 != alto || esponente == 0 || esponente == esponente_pieno) return {b, 0, 0};
    const auto m = static_cast<int64_t>(b & mantissa);
    const int64_t d = m - static_cast<int64_t>(a & mantissa);
    uint64_t quanti = sempre;
    if (d > 0) quanti = (mantissa - static_cast<uint64_t>(m)) / static_cast<uint64_t>(d);
    if (d < 0) quanti = static_cast<uint64_t>(m) / static_cast<uint64_t>(-d);
    return {b, static_cast<uint64_t>(d), quanti};
  }
};
