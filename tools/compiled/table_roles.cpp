/*
 * Tells stations from sign texts by walking the table from both ends, the signs first because they
 * bound the stations.
 */
#include "tools/compiled/table_roles.h"

#include "model/tipi.h"

namespace {

bool text_only(const stazione& s) {
  stazione bare = s;
  bare.nome.clear();
  return !s.nome.empty() && azzerato(bare);
}

}  // namespace

int lowest_sign_record(const StationTable& table) {
  int r = record_cartelli;
  while (r >= 1 && text_only(table[static_cast<size_t>(r)])) --r;
  // The walk stops one below the last text: with texts in 80 and 79 only, r is 78 and the answer
  // 79.
  return r + 1;
}

int station_count(const StationTable& table) {
  int limit = lowest_sign_record(table);
  int n = 0;
  while (n + 1 < limit && !azzerato(table[static_cast<size_t>(n + 1)])) ++n;
  return n;
}
