// The ground plan is built metre by metre: each new point follows from the
// last step of the line, the difference of the two points before it.
#pragma once

#include "model/profilo.h"

// The simulator's own plan must match bit for bit, so the operations below
// keep their order and are never contracted into fused multiply-adds (the
// core is built with -ffp-contract=off). Profilo::estendi lays them a run at
// a time: a long line has a million points.

// The next point on the straight: the last step repeated.
struct PassoDritto {
  void operator()(double x2, double y2, double x1, double y1, double& x, double& y) const {
    const double dx = x1 - x2;
    const double dy = y1 - y2;
    x = x1 + dx;
    y = y1 + dy;
  }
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
};
