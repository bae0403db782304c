/*
 * Finds which chainage definition covers a position, works out the chainage from it and formats it
 * as text.
 */
#include "tools/compiled/chainage.h"

#include <cstdio>

std::optional<int> chainage_record_at(const Form1& form, int64_t position) {
  // The compile puts the definitions in order, the greatest start first.
  for (int r = record_progressiva_tre; r <= record_progressiva_uno; ++r) {
    const stazione& definition = form.tabella_stazioni[static_cast<size_t>(r)];
    // The first match wins, so the result is right only while the records keep that descending
    // order.
    if (!azzerato(definition) && definition.inizio_zona <= position) return r;
  }
  return std::nullopt;
}

std::optional<int64_t> chainage_at(const Form1& form, int64_t position) {
  const std::optional<int> r = chainage_record_at(form, position);
  if (!r) return std::nullopt;
  // A falling chainage is stored 100 m above the author's.
  const stazione& definition = form.tabella_stazioni[static_cast<size_t>(*r)];
  // With a start of 1000 and fine_zona 128300, position 1500 lies 500 m along: 127700 when
  // falling, 128800 when rising.
  const int64_t along = position - definition.inizio_zona;
  if (definition.posizione == 1) return definition.fine_zona - 100 - along;
  return definition.fine_zona + along;
}

std::string chainage_words(int64_t chainage) {
  // The sign is set apart because / and % would both carry it; this way -200 still reads "km -0 +
  // 200".
  const bool negative = chainage < 0;
  const int64_t metres = negative ? -chainage : chainage;
  char text[48];
  std::snprintf(text, sizeof text, "km %s%lld + %03lld", negative ? "-" : "",
                static_cast<long long>(metres / 1000), static_cast<long long>(metres % 1000));
  return text;
}
