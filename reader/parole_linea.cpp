// The keyword groups of the line description's general section.
#include "reader/parole_linea.h"

#include <array>

#include "model/caratteri.h"

namespace {

// Both words must occur in the field, but in either order and with anything around them: "tre
// progressiva" matches the same group as "progressiva tre".
struct Gruppo {
  std::string_view prima;
  std::string_view seconda;
};

// The groups matched byte for byte, so their words are written in lower case.
constexpr std::array<Gruppo, 7> gruppi_esatti = {{
    {"tre", "progressiva"},
    {"due", "progressiva"},
    {"uno", "progressiva"},
    {"sfondo", "uno"},
    {"sfondo", "due"},
    {"sfondo", "tre"},
    {"segnali", "ripetizione"},
}};

bool ha_esatto(std::string_view campo, const Gruppo& g) {
  return contiene_esatto(campo, g.prima) && contiene_esatto(campo, g.seconda);
}
bool ha_senza_maiuscole(std::string_view campo, const Gruppo& g) {
  return contiene(campo, g.prima) && contiene(campo, g.seconda);
}

}  // namespace

bool e_commento(std::string_view campo) { return campo.find('-') != std::string_view::npos; }

bool e_intestazione(std::string_view campo) {
  if (campo.find('[') == std::string_view::npos || campo.find(']') == std::string_view::npos) {
    return false;
  }
  // The field holds a bracket by now, so a character other than space or tab exists. Only a hyphen
  // in that first place rules a header out: "[a-b]" passes, " -[a]" does not.
  size_t primo = campo.find_first_not_of(" \t");
  return primo == std::string_view::npos || campo[primo] != '-';
}

bool gruppo_lunghezza(std::string_view campo) {
  return contiene(campo, "lunghezza") && contiene(campo, "percorso");
}
// The index ties each of these tests to its row in gruppi_esatti, so reordering the rows changes
// what the tests answer.
bool gruppo_progressiva_tre(std::string_view campo) { return ha_esatto(campo, gruppi_esatti[0]); }
bool gruppo_progressiva_due(std::string_view campo) { return ha_esatto(campo, gruppi_esatti[1]); }
bool gruppo_progressiva_uno(std::string_view campo) { return ha_esatto(campo, gruppi_esatti[2]); }
bool gruppo_sfondo_uno(std::string_view campo) { return ha_esatto(campo, gruppi_esatti[3]); }
bool gruppo_sfondo_due(std::string_view campo) { return ha_esatto(campo, gruppi_esatti[4]); }
bool gruppo_sfondo_tre(std::string_view campo) { return ha_esatto(campo, gruppi_esatti[5]); }
bool gruppo_ripetizione(std::string_view campo) { return ha_esatto(campo, gruppi_esatti[6]); }

bool ha_parole_generali(std::string_view campo) {
  // This group has no row in the table because it ignores case, so it needs its own test.
  if (gruppo_lunghezza(campo)) return true;
  for (const Gruppo& g : gruppi_esatti) {
    if (ha_senza_maiuscole(campo, g)) return true;
  }
  return false;
}

bool generale_con_maiuscole(std::string_view campo) {
  for (const Gruppo& g : gruppi_esatti) {
    // "Sfondo uno" gives true, "sfondo uno" false. An exact match does not end the search: "sfondo
    // uno Due" is still true through the "due" row.
    if (ha_senza_maiuscole(campo, g) && !ha_esatto(campo, g)) return true;
  }
  return false;
}
