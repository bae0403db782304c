// The ground plan is built metre by metre: each new point follows from the
// last step of the line, the difference of the two points before it.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

#include "model/passo_esatto.h"

// The simulator's own plan must match bit for bit, so the operations below
// keep their order and are never contracted into fused multiply-adds (the
// core is built with -ffp-contract=off). percorri_piano lays them a run at a
// time: a long line has a million points.

// A run of the plan laid with one step, up to and including point fine:
// straight on, or curved with turn rate c. The plan's points follow from its
// runs alone, so a plan may be kept, and written, as its runs.
struct Tappa {
  int32_t fine;
  int32_t curva;  // 0: straight on; otherwise curved
  double c;
};

// The next point on the straight: the last step repeated.
struct PassoDritto {
  void operator()(double x2, double y2, double x1, double y1, double& x, double& y) const {
    const double dx = x1 - x2;
    const double dy = y1 - y2;
    x = x1 + dx;
    y = y1 + dy;
  }
  Tappa tappa(int32_t fine) const { return {fine, 0, 0.0}; }
};

// The next point on a curve of turn rate c (radians per metre, below 0 for a
// left-hand curve): the last step turned by about c.
struct PassoCurvo {
  double c;
  void operator()(double x2, double y2, double x1, double y1, double& x, double& y) const {
    const double dx = x1 - x2;
    const double dy = y1 - y2;
    x = x1 + (dx + c * dy);
    y = y1 + (dy - c * dx);
  }
  Tappa tappa(int32_t fine) const { return {fine, 1, c}; }
};

// Every plan starts with points 0 and 1 at (0, 0) and (0, 1): their first
// and their second coordinates.
constexpr double primi_x[2] = {0.0, 0.0};
constexpr double primi_y[2] = {0.0, 1.0};

// The last two points of a plan being laid, carried along rather than read
// back: each step needs only them.
struct UltimiDue {
  double x2 = primi_x[0], y2 = primi_y[0], x1 = primi_x[1], y1 = primi_y[1];  // points 0 and 1

  // Lays the points da to a - 1 with passo, handing each to metti(k, x, y).
  // The points and the step are copied into locals first: metti stores
  // bytes, which might alias anything in memory, and the recurrence is to
  // stay in registers.
  template <class Passo, class Metti>
  void posa(const Passo& passo, size_t da, size_t a, Metti&& metti) {
    const Passo p = passo;
    double px2 = x2, py2 = y2, px1 = x1, py1 = y1;
    for (size_t k = da; k < a; ++k) {
      double x, y;
      p(px2, py2, px1, py1, x, y);
      metti(k, x, y);
      px2 = px1;
      py2 = py1;
      px1 = x;
      py1 = y;
    }
    x2 = px2;
    y2 = py2;
    x1 = px1;
    y1 = py1;
  }
  // The same with the step of tappa.
  template <class Metti>
  void posa(const Tappa& tappa, size_t da, size_t a, Metti&& metti) {
    if (tappa.curva != 0) {
      posa(PassoCurvo{tappa.c}, da, a, metti);
    } else {
      posa_dritto(da, a, metti);
    }
  }

  // The points da to a - 1 of a straight: in blocks of exact steps of the
  // bits (model/passo_esatto.h) where both coordinates allow them, otherwise
  // one point by the formula, which moves a coordinate into its next binade.
  template <class Metti>
  void posa_dritto(size_t da, size_t a, Metti&& metti) {
    size_t k = da;
    while (k < a) {
      const PassoEsatto px = PassoEsatto::da(x2, x1);
      const PassoEsatto py = PassoEsatto::da(y2, y1);
      uint64_t n = px.quanti < py.quanti ? px.quanti : py.quanti;
      if (n > a - k) n = a - k;
      if (n == 0) {
        posa(PassoDritto{}, k, k + 1, metti);
        ++k;
        continue;
      }
      posa_bit(px, py, k, k + n, metti);
      k += n;
      x2 = std::bit_cast<double>(px.bit + (n - 1) * px.passo);
      y2 = std::bit_cast<double>(py.bit + (n - 1) * py.passo);
      x1 = std::bit_cast<double>(px.bit + n * px.passo);
      y1 = std::bit_cast<double>(py.bit + n * py.passo);
    }
  }

  // Lays the points da to a - 1 by adding the steps to the bits: the bits
  // and the steps are copied into locals, as in posa.
  template <class Metti>
  static void posa_bit(const PassoEsatto& px, const PassoEsatto& py, size_t da, size_t a,
                       Metti& metti) {
    uint64_t bx = px.bit;
    uint64_t by = py.bit;
    const uint64_t dx = px.passo;
    const uint64_t dy = py.passo;
    for (size_t k = da; k < a; ++k) {
      bx += dx;
      by += dy;
      metti(k, std::bit_cast<double>(bx), std::bit_cast<double>(by));
    }
  }
};
