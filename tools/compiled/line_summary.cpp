/*
 * Builds the title and the drawn length of a compiled line from its Form1.
 */
#include "tools/compiled/line_summary.h"

#include <algorithm>

#include "model/utf8.h"

std::string line_title(const Form1& form) {
  return in_utf8(form.nome_percorso) + " \xE2\x80\x94 train " + in_utf8(form.nome_treno);
}

int64_t line_length(const Form1& form) {
  int64_t length = form.tabella_stazioni[record_treno_linea].fine_zona;
  // 400 cells give 20000 - 7000 = 13000 m; 100 cells give -2000, raised to 0 below.
  if (length <= 0) length = 50 * static_cast<int64_t>(form.tratti.size()) - 7000;
  return std::max<int64_t>(length, 0);
}
