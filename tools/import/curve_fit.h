// The fit of the ground plan: straights and curves of the six classes that
// the compile lays metre by metre, chosen so that the plan it rebuilds stays
// close to the real track.
//
// The track is first turned so that it starts at the plan's origin heading
// as the plan does (+y). Its heading, smoothed over chords, shows where it
// bends; each bend (a real curve, transitions and compound arcs with it) is
// fitted in turn, from the plan as the curves before it left it: a single arc
// of one class, or flat-sharp-flat arcs of two, whose lengths in whole metres
// turn the plan to the heading of the straight after the bend (the remainder
// carried to the next bend), and whose start is slid along the straight
// before so that the plan comes out of the bend on the real straight after
// it. The class is the one of the bend's arc (between its transitions):
// the single arc of that class is taken when it keeps nearly as close to
// the track as the closest single arc, and a flat-sharp-flat compound, tried
// when no single arc keeps within the bound, has its sharp line of it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "tools/import/geodesy.h"

// One curve line of the description.
struct CurveLine {
  int32_t position = 0;  // the point before the first curved one
  int32_t length = 0;    // metres (points) curved
  int cls = 1;           // class 1 to 6
  bool left = false;
};

// One bend of the real track and what was written for it.
struct FittedBend {
  double from_s = 0, to_s = 0;  // where the track bends, metres along it
  double turn = 0;              // radians, left positive
  double radius = 0;            // the real bend's mean radius, metres (its arc over its turn)
  size_t first_line = 0;        // the lines written for it
  size_t lines = 0;
  // The class written for it: of the line that turns it most (its arc; the
  // flat lines of a compound stand for its transitions), and its radius.
  int cls = 1;
  double written_radius = 0;
  double arc_radius = 0;  // the radius of the bend's arc as the fit judged it, metres
};

struct PlanFit {
  std::vector<CurveLine> curves;
  std::vector<FittedBend> bends;
  int32_t end_position = 0;       // the point where the plan passes the track's end
  std::vector<PlanePoint> track;  // the track turned into the plan's frame, every 5 m
  double track_step = 5;          // metres between the track points above
  // The position where the plan passes each track point above, in metres
  // (points) of the plan.
  std::vector<double> position_of;
  // The turn (radians, counter-clockwise) and the shift that take the
  // input's plane into the plan's: p' = R(turn) (p - origin).
  double frame_turn = 0;
  PlanePoint frame_origin;
  // Where the track bends more sharply than the sharpest class can follow
  // (radius below 333 m), metres along it.
  std::vector<double> sharp_bends;
  double max_deviation = 0;    // metres, the plan's largest distance from the track
  double max_deviation_s = 0;  // where along the track
};

struct FitOptions {
  // A bend whose single arc strays farther than this from the track is
  // tried as flat-sharp-flat arcs.
  double single_arc_bound = 8;
  // A bend that no candidate follows within this is split in two where it
  // bends least.
  double split_bound = 15;
  // A single arc of the class of the bend's own arc is taken when it keeps
  // within this of the closest single arc.
  double class_tolerance = 2;
};

// Fits the plan to a track given as points in a plane (metres), in order of
// travel, at least two.
PlanFit fit_plan(const std::vector<PlanePoint>& track, const FitOptions& options = {});

// The plan's points as the compile lays them from the curves, up to and
// including point last (the core's own plan, model/profilo.h).
std::vector<PlanePoint> rebuild_plan(const std::vector<CurveLine>& curves, int32_t last);

// The radius of the circle fitted to the points by least squares of
// x^2 + y^2 + D x + E y + F, as the fit takes an arc's; 0 where they lie on a
// line (or are fewer than three).
double circle_radius(const std::vector<PlanePoint>& points);

// The class's turn per metre, radians (model/formati.h).
double class_rate(int cls);
// The class nearest to a radius: the one whose radius misses it by least.
int nearest_class(double radius);
