/*
 * Turns a route or train name into the package's Windows-1252 bytes and then applies the package's
 * own name rule to those bytes; the first step that fails gives the message, and no bytes are
 * returned with it.
 */
#include "tools/description/scenario_name.h"

#include "app/contenitore.h"
#include "tools/system/failure.h"
#include "tools/system/text_encoding.h"

PackageName package_name(const std::string& what, const std::string& name) {
  const auto bytes = in_windows_1252(name);
  if (!bytes) return {{}, no_windows_1252_form(what, name)};
  std::string reason;
  if (!contenitore::nome_valido(*bytes, contenitore::TipoNome::percorso_o_treno, &reason)) {
    return {{}, what + " \"" + name + "\" cannot be used: " + reason};
  }
  return {*bytes, {}};
}

void check_name(const std::string& what, const std::string& name) {
  PackageName checked = package_name(what, name);
  if (!checked.problem.empty()) throw UsageError(checked.problem);
}
