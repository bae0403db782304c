// Alignments with known truth for the tests of the import's fit: a line of
// straights, transitions and arcs laid out metre by metre, sampled as
// OpenStreetMap samples a line or as a GPS track does, with noise.
#pragma once

#include <string>
#include <vector>

#include "tools/import/geodesy.h"

namespace synthetic {

// A stretch of the alignment: its length and its curvature at the start and
// the end (1/m, left positive), varying linearly between (a transition).
struct Stretch {
  double length;
  double k_start;
  double k_end;
};

// The true alignment, one point per metre, and its bends.
struct Alignment {
  std::vector<PlanePoint> points;  // every metre from the start
  struct Curve {
    double from, to;  // metres
    double turn;      // radians
    double radius;    // of its arc (where it turns most at one curvature), metres
    // That arc's extent, metres (the whole curve where it has no arc).
    double arc_from, arc_to;
  };
  std::vector<Curve> curves;
};

Alignment lay(const std::vector<Stretch>& stretches);

// A textbook line: straights and circular arcs of radii 400 to 6,000 m.
std::vector<Stretch> textbook();
// The curvature profile of a real line (the "curvatures" of a track profile
// file: position, radius at start, radius at end, "infinity" for straight).
std::vector<Stretch> from_profile(const std::string& path);

// Samples about every spacing metres along the line (the vertices of a way
// are not evenly spread: each spacing is drawn between 0.5 and 1.5 times),
// each moved by a normal noise of sigma metres in both coordinates. Where
// each vertex truly lies along the line, metres, goes to along if given.
std::vector<PlanePoint> sample(const Alignment& line, double spacing, double sigma, unsigned seed,
                               std::vector<double>* along = nullptr);

}  // namespace synthetic
