// The chainage definitions of the line from the milestones along it.
//
// The km the driver is shown at a position is the description's rule: the
// definition with the greatest start at or before it, rising or falling one
// metre a metre of the plan from its value there. Between two milestones the
// km shown therefore run as the plan does, and the plan, whose every step
// after a curve is longer than a metre (the root of 1 + c squared for each
// curved metre before it), reaches a place at a position short of its
// distance along the track. That stretch is the plan's own: no definition
// can take it out without a jump of the km shown between two milestones.
// So a definition starts only where the milestones' own count jumps (or
// turns), and each definition's value is the multiple of 50 that fits its
// milestones best by least squares.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/import/geodesy.h"
#include "tools/import/imported_line.h"

// REQUIRES: line.milestones in order along the track, each with its plan
// position; line.length set; plan: the plan's points, one a metre of
// position (empty: its stretch taken as 1). direction: 1 rising, -1
// falling, the count's direction where the milestones cannot tell; forced:
// every definition in that direction. Sets line.chainage_pieces,
// line.chainages (three, as written), line.chainage_difference and each
// milestone's shown_km; and each piece's beyond_stretch: between two of its
// milestones in a row, the worst of the km shown times the plan's own
// stretch over them (its ground metres per metre of position there)
// against the milestones' own run. With no milestones the chainage runs
// from 0 at the start.
void fit_chainage(int direction, bool forced, const std::vector<PlanePoint>& plan,
                  ImportedLine& line);

// The ground length of a plan (a point per metre of position) between two
// positions, fractions of a step counted: its own metres over them
// (negative when to comes before from).
double plan_length(const std::vector<PlanePoint>& plan, double from, double to);

// The definitions to write for the pieces: three, no two with one start. A
// definition of 0 at position 0 would be all zeros, which the description
// reads as no definition at all (and three of them as no chainage): a count
// that is 0 at the start begins at 50 m instead.
std::vector<Chainage> written_definitions(std::vector<ChainagePiece>& pieces);
