// The summary the benchmark prints at the end, from the runs it made.
#pragma once

#include <vector>

#include "bench/scenario.h"

// The median times of each scenario, their ratio to the floors and the peak
// memory; the same beside the baseline's when there is one; the size of each
// package program.
void print_summary(const std::vector<Scenario*>& scenarios);
