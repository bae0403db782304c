// A plain reference for the ground plan: its points worked out one by one
// from the runs with the step formulas written out, and the compiled line
// file laid field by field from them. The writers of the model must match it
// byte for byte.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "model/passi_piano.h"

// The points 0 to the end of the last run, from (0, 0) and (0, 1) on.
inline void reference_points(const std::vector<Tappa>& runs, std::vector<double>& x,
                             std::vector<double>& y) {
  x = {0.0, 0.0};
  y = {0.0, 1.0};
  for (const Tappa& run : runs) {
    while (static_cast<int32_t>(x.size()) <= run.fine) {
      const size_t k = x.size();
      const double dx = x[k - 1] - x[k - 2];
      const double dy = y[k - 1] - y[k - 2];
      if (run.curva == 0) {
        x.push_back(x[k - 1] + dx);
        y.push_back(y[k - 1] + dy);
      } else {
        volatile double cdy = run.c * dy;  // no fused multiply-add
        volatile double cdx = run.c * dx;
        x.push_back(x[k - 1] + (dx + cdy));
        y.push_back(y[k - 1] + (dy - cdx));
      }
    }
  }
}

// The compiled line file of a plan of points 0 to last_point whose runs are
// given: every first coordinate, then every second one; points 0 and 1 as
// 16-bit integers (type 2), the computed points as doubles (type 5), the rest
// empty (type 0 alone). started: whether the plan was started at all.
inline std::string reference_plan_file(const std::vector<Tappa>& runs, int32_t last_point,
                                       bool started = true) {
  std::vector<double> x, y;
  reference_points(runs, x, y);
  const size_t computed = started ? x.size() : 0;
  std::string file;
  for (const std::vector<double>* series : {&x, &y}) {
    for (size_t k = 0; k <= static_cast<size_t>(last_point); ++k) {
      if (k >= computed) {
        file += std::string(2, '\0');
      } else if (k < 2) {
        const int16_t v = static_cast<int16_t>((*series)[k]);
        file += std::string{'\x02', '\0', static_cast<char>(v & 0xff), static_cast<char>(v >> 8)};
      } else {
        char bytes[8];
        std::memcpy(bytes, &(*series)[k], 8);  // little-endian on the test machines
        file += std::string{'\x05', '\0'} + std::string(bytes, 8);
      }
    }
  }
  return file;
}
