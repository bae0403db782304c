/*
 * Compares two names from the left up to their first difference, then asks whether one slip there
 * explains it and the rests are the same.
 */
#include "tools/description/slips.h"

#include <algorithm>

#include "model/caratteri.h"

namespace {

// Every letter of Windows-1252 in lower case, as the readers compare keywords.
char lower(char c) { return static_cast<char>(minuscola(static_cast<unsigned char>(c))); }

}  // namespace

bool same_letters(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char x, char y) { return lower(x) == lower(y); });
}

bool one_character_apart(std::string_view a, std::string_view b, char& extra) {
  extra = 0;
  const std::string_view longer = a.size() >= b.size() ? a : b;
  const std::string_view shorter = a.size() >= b.size() ? b : a;
  if (longer.size() - shorter.size() > 1) return false;
  size_t i = 0;
  while (i < shorter.size() && lower(shorter[i]) == lower(longer[i])) ++i;
  if (longer.size() == shorter.size()) {
    // Equal names have no differing character and give false. "curvaz2" and "curvas2" differ at
    // index 5, and both rests are "2".
    return i < shorter.size() && same_letters(shorter.substr(i + 1), longer.substr(i + 1));
  }
  // If the shorter one ran out, i is the last index of the longer one.
  extra = longer[i];
  return same_letters(shorter.substr(i), longer.substr(i + 1));
}

bool one_swap_apart(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  size_t i = 0;
  while (i < a.size() && lower(a[i]) == lower(b[i])) ++i;
  // The length test comes first to keep i + 1 in range. "lniea" and "linea" part at index 1 and
  // agree again from index 3.
  return i + 1 < a.size() && lower(a[i]) == lower(b[i + 1]) && lower(a[i + 1]) == lower(b[i]) &&
         lower(a[i]) != lower(a[i + 1]) && same_letters(a.substr(i + 2), b.substr(i + 2));
}
