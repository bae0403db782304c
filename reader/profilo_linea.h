// The ground plan is built metre by metre: each new point follows from the
// last step of the line, the difference of the two points before it.
#pragma once

#include "model/profilo.h"

// The simulator's own plan must match bit for bit, so the operations below
// keep their order and are never contracted into fused multiply-adds (the
// core is built with -ffp-contract=off). Inline: a long line has a million
// points.

// Appends the next point on the straight: the last step repeated.
// REQUIRES: prossimo() from 2 to ultimo_punto().
inline void punto_dritto(Profilo& profilo) {
  const int32_t k = profilo.prossimo();
  const double dx = profilo.x(k - 1) - profilo.x(k - 2);
  const double dy = profilo.y(k - 1) - profilo.y(k - 2);
  profilo.aggiungi(profilo.x(k - 1) + dx, profilo.y(k - 1) + dy);
}

// Appends the next point on a curve of turn rate c (radians per metre, below
// 0 for a left-hand curve): the last step turned by about c.
// REQUIRES: prossimo() from 2 to ultimo_punto().
inline void punto_curvo(Profilo& profilo, double c) {
  const int32_t k = profilo.prossimo();
  const double dx = profilo.x(k - 1) - profilo.x(k - 2);
  const double dy = profilo.y(k - 1) - profilo.y(k - 2);
  const double x = profilo.x(k - 1) + (dx + c * dy);
  const double y = profilo.y(k - 1) + (dy - c * dx);
  profilo.aggiungi(x, y);
}
