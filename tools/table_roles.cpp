/*
 * Finds where stations end and signs begin in one table: signs are records with nothing but a
 * text, running down from record_cartelli, and stations run up from record 1 until an empty record
 * or the lowest sign.
 */
#include "tools/table_roles.h"

bool record_empty(const stazione& s) {
  return s.tipo == 0 && s.inizio_zona == 0 && s.fine_zona == 0 && s.posizione == 0 &&
         s.dato_4 == 0 && s.nome.empty() && s.dato_7 == 0 && s.dato_8 == 0 && s.dato_10 == 0 &&
         s.dato_11 == 0 && s.dato_12 == 0 && s.dato_9 == 0 && s.dato_13 == 0 && s.dato_6 == 0 &&
         s.dato_5 == 0 && s.orario == 0;
}

namespace {

bool text_only(const stazione& s) {
  stazione bare = s;
  bare.nome.clear();
  return !s.nome.empty() && record_empty(bare);
}

}  // namespace

int lowest_sign_record(const StationTable& table) {
  // With no sign at all the result is record_cartelli + 1.
  int r = record_cartelli;
  while (r >= 1 && text_only(table[static_cast<size_t>(r)])) --r;
  return r + 1;
}

int station_count(const StationTable& table) {
  int limit = lowest_sign_record(table);
  int n = 0;
  while (n + 1 < limit && !record_empty(table[static_cast<size_t>(n + 1)])) ++n;
  return n;
}
