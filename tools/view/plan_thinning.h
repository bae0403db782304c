// The ground plan thinned for drawing: of the points (one per metre) only
// those that a straight segment between their neighbours kept cannot replace
// within a tolerance, so straights cost two points and curves a few per tens
// of metres.
#pragma once

#include <cstdint>
#include <vector>

// The indices of the points kept, the first and the last always among them,
// in order. No kept segment strays more than tolerance from the points it
// replaces.
std::vector<int64_t> thin_plan(const std::vector<double>& x, const std::vector<double>& y,
                               double tolerance);
