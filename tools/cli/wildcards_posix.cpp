/*
 * Returns a copy of the arguments, one for one.
 */
#include "tools/cli/wildcards.h"

std::vector<std::string> with_patterns_expanded(const std::vector<std::string>& args) {
  return args;
}
