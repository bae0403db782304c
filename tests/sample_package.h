// The sample package of samples/Arvena_Colmaggio, for runs of the real
// package program.
#pragma once

#include <string>

#include "tests/package_run.h"

// The sample package, or the same line with the sample's train under another
// name.
TestPackage sample_package(const std::string& train = "R3417");
