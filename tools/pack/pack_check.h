// What "scenario pack" checks in the files it is to carry before it writes a
// package: the scenario they make, compiled as the package program will
// compile it, and compiled files that an author's glob picked up.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "app/contenitore.h"
#include "tools/check/allowed_warnings.h"
#include "tools/check/diagnostics.h"

struct CarriedScenario {
  std::string route;
  std::string train;
  // The files to carry and the paths they were read from, in one order.
  const std::vector<contenitore::FileDaTrasportare>* files = nullptr;
  const std::vector<std::string>* paths = nullptr;
  // Windows folders ignore the case of letters: the package program finds a
  // description there under any case, on Linux only under its own.
  bool names_ignore_case = true;
};

struct CarriedCheck {
  int errors = 0;
  int warnings = 0;  // those reported, the allowed ones left out
  int mendable = 0;  // the faults and warnings that "scenario check --fix" mends
};

// Compiles the carried descriptions and prints the diagnostics to out as
// "scenario check" prints them, but for the allowed warnings.
CarriedCheck check_carried_scenario(const CarriedScenario& scenario, const AllowedWarnings& allowed,
                                    std::ostream& out);

// A compiled file of the route, which "scenario compile" writes into the
// folder: ROUTE_linea.dat, ROUTE_TRAIN.sim or ROUTE_TRAIN.dat (of any train),
// letter case aside. Name and route in the same character set.
bool compiled_file_of(const std::string& name, const std::string& route);

// A warning about every carried file named as a compiled file of the route.
std::vector<Diagnostic> compiled_file_warnings(const CarriedScenario& scenario);
