#include "tools/compiled/chainage.h"

#include <cstdio>

std::optional<int64_t> chainage_at(const Form1& form, int64_t position) {
  // The compile puts the definitions in order, the greatest start first; a
  // falling chainage is stored 100 m above the author's.
  for (int r = record_progressiva_tre; r <= record_progressiva_uno; ++r) {
    const stazione& definition = form.tabella_stazioni[static_cast<size_t>(r)];
    if (azzerato(definition) || definition.inizio_zona > position) continue;
    const int64_t along = position - definition.inizio_zona;
    if (definition.posizione == 1) return definition.fine_zona - 100 - along;
    return definition.fine_zona + along;
  }
  return std::nullopt;
}

std::string chainage_words(int64_t chainage) {
  const bool negative = chainage < 0;
  const int64_t metres = negative ? -chainage : chainage;
  char text[48];
  std::snprintf(text, sizeof text, "km %s%lld + %03lld", negative ? "-" : "",
                static_cast<long long>(metres / 1000), static_cast<long long>(metres % 1000));
  return text;
}
