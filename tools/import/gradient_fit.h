// Gradients from elevations: per-mille steps found by an optimal
// segmentation of the elevation profile.
//
// The profile is sampled every 50 m of the plan (a track cell), or at a
// finer spacing where the source has its values closer. Samples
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
  // Metres, the elevation source's error; 0: estimated from the data (see
  // elevation_scatter).
  double sample_error = 3;
  double penalty_scale = 1.0;      // times the default penalty per section
  int32_t min_section = 150;       // metres
  double steepest = 40;            // per mille: no section is fitted steeper
  double error_correlation = 300;  // metres over which the elevations' errors hang together
  // Metres between the samples: 50 divided by a whole number (50, 25, 10...).
  double sample_spacing = 50;
  // Metres between the source's own values (a track's points, a raster's
  // grid), where farther apart than the samples; 0: as the samples.
  double source_spacing = 0;
};

// The scatter of the elevations about a straight profile, metres: from the
// second differences of the source's values (one every source_spacing), as
// errors of their own; errors that hang together over hundreds of metres
// (a raster's) scatter less than their size. 0 when there are too few.
double elevation_scatter(const std::vector<ElevationSample>& samples,
                         const GradientOptions& options);

// The samples are at positions 0, sample_spacing, 2 sample_spacing... of the
// plan; change points lie on its multiples of 50.
std::vector<GradientSection> fit_gradients(const std::vector<ElevationSample>& samples,
                                           const GradientOptions& options);
