/*
 * Each int is cut to its low eight bits, so values like 0xf4 can be written directly.
 */
#include "tests/support/bytes.h"

std::string bytes_of(std::initializer_list<int> values) {
  std::string bytes;
  for (int v : values) bytes.push_back(static_cast<char>(v));
  return bytes;
}
