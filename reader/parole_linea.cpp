// The keyword groups of the line description's general section.
#include "reader/parole_linea.h"

#include "model/caratteri.h"
#include "model/parole_chiave.h"

namespace {

// The groups matched byte for byte, so their words are written in lower case:
// the general section's keywords after the length.
constexpr size_t primo_esatto = static_cast<size_t>(ParolaChiave::progressiva_tre);
// One past the last group, so loops run up to but not including it. The range holds only while the
// enum keeps these groups next to each other and parole_chiave keeps the order of the enum, since
// its values serve as indices.
constexpr size_t dopo_gli_esatti = static_cast<size_t>(ParolaChiave::ripetizione) + 1;

// Both words must occur in the field, in either order and with anything around them.
bool ha_esatto(std::string_view campo, const ParoleDiChiave& g) {
  return contiene_esatto(campo, g.parole[0]) && contiene_esatto(campo, g.parole[1]);
}
bool ha_senza_maiuscole(std::string_view campo, const ParoleDiChiave& g) {
  return contiene(campo, g.parole[0]) && contiene(campo, g.parole[1]);
}
bool ha_esatto(std::string_view campo, ParolaChiave chiave) {
  return ha_esatto(campo, parole_di(chiave));
}

}  // namespace

// A hyphen anywhere is enough, not just in front: "curva 3-s" counts as a comment too.
bool e_commento(std::string_view campo) { return campo.find('-') != std::string_view::npos; }

bool e_intestazione(std::string_view campo) {
  if (campo.find('[') == std::string_view::npos || campo.find(']') == std::string_view::npos) {
    return false;
  }
  size_t primo = campo.find_first_not_of(" \t");
  // A hyphen as the first character after the blanks turns the heading into a comment; one further
  // on, as in "[a-b]", does not.
  return primo == std::string_view::npos || campo[primo] != '-';
}

bool gruppo_lunghezza(std::string_view campo) {
  return ha_senza_maiuscole(campo, parole_di(ParolaChiave::lunghezza));
}
bool gruppo_progressiva_tre(std::string_view campo) {
  return ha_esatto(campo, ParolaChiave::progressiva_tre);
}
bool gruppo_progressiva_due(std::string_view campo) {
  return ha_esatto(campo, ParolaChiave::progressiva_due);
}
bool gruppo_progressiva_uno(std::string_view campo) {
  return ha_esatto(campo, ParolaChiave::progressiva_uno);
}
bool gruppo_sfondo_uno(std::string_view campo) {
  return ha_esatto(campo, ParolaChiave::sfondo_uno);
}
bool gruppo_sfondo_due(std::string_view campo) {
  return ha_esatto(campo, ParolaChiave::sfondo_due);
}
bool gruppo_sfondo_tre(std::string_view campo) {
  return ha_esatto(campo, ParolaChiave::sfondo_tre);
}
bool gruppo_ripetizione(std::string_view campo) {
  return ha_esatto(campo, ParolaChiave::ripetizione);
}

// Case is ignored for every group here, so a field that the exact tests above would refuse still
// counts. The length group lies outside the index range and needs its own call.
bool ha_parole_generali(std::string_view campo) {
  if (gruppo_lunghezza(campo)) return true;
  for (size_t i = primo_esatto; i < dopo_gli_esatti; ++i) {
    if (ha_senza_maiuscole(campo, parole_chiave[i])) return true;
  }
  return false;
}

// True when some group matches only once case is ignored, even if another group matches exactly.
// The length group is left out because its own test already ignores case.
bool generale_con_maiuscole(std::string_view campo) {
  for (size_t i = primo_esatto; i < dopo_gli_esatti; ++i) {
    const ParoleDiChiave& g = parole_chiave[i];
    if (ha_senza_maiuscole(campo, g) && !ha_esatto(campo, g)) return true;
  }
  return false;
}
