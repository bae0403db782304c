#include "tools/description/near_keyword.h"

#include <algorithm>

#include "tools/description/slips.h"

std::vector<std::string_view> near_keywords(Description description, std::string_view field) {
  std::vector<std::string_view> near;
  for (const KeywordEntry& entry : keyword_table()) {
    if (entry.description != description) continue;
    for (std::string_view spelling : entry.spellings) {
      char extra = 0;
      const bool slip =
          one_character_apart(field, spelling, extra) || one_swap_apart(field, spelling);
      if (slip && std::find(near.begin(), near.end(), spelling) == near.end()) {
        near.push_back(spelling);
      }
    }
  }
  return near;
}
