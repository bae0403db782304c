// Gradients from elevations: per-mille steps found by an optimal
// segmentation of the elevation profile.
//
// The profile is sampled every 50 m of the plan (a track cell). Samples
// inside a tunnel or on a bridge are never taken from the source: the
// elevation there is interpolated between the portals. The segmentation
// minimises, by dynamic programming over the change points, the squared
// misfit of a straight line in every section plus a penalty for each
// section; a section is at least min_section long, and no change point lies
// inside a tunnel or on a bridge.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

struct ElevationSample {
  std::optional<double> elevation;  // metres; nothing where the source has none
  bool covered = false;             // in a tunnel or on a bridge: never sampled
};

struct GradientSection {
  int32_t from = 0;  // plan position, metres (a multiple of 50)
  int32_t to = 0;
  int per_mille = 0;          // the gradient written
  double fitted = 0;          // the slope fitted, per mille
  double confidence = 0;      // its standard error, per mille
  bool interpolated = false;  // wholly between portals
  bool known = true;          // false: no elevations there (written as 0)
};

struct GradientOptions {
  double sample_error = 3;         // metres, the elevation source's error (SRTM: a few metres)
  double penalty_scale = 1.0;      // times the default penalty per section
  int32_t min_section = 150;       // metres
  double steepest = 40;            // per mille: no section is fitted steeper
  double error_correlation = 300;  // metres over which the elevations' errors hang together
};

// The samples are at positions 0, 50, 100... of the plan.
std::vector<GradientSection> fit_gradients(const std::vector<ElevationSample>& samples,
                                           const GradientOptions& options);
