/*
 * Compares the field with the spellings of one description's keywords, entry by entry, and stops
 * at the first that either slip test accepts.
 */
#include "tools/near_keyword.h"

#include "tools/slips.h"

std::string_view near_keyword(Description description, std::string_view field) {
  for (const KeywordEntry& entry : keyword_table()) {
    if (entry.description != description) continue;
    for (std::string_view spelling : entry.spellings) {
      char extra = 0;
      if (one_character_apart(field, spelling, extra) || one_swap_apart(field, spelling)) {
        return spelling;
      }
    }
  }
  return {};
}
