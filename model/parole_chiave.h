// The keywords of the line and train descriptions and the words the readers
// look for in a keyword field: a field holding every word of a keyword,
// anywhere and in any order, is that keyword. The readers take their words
// from here, and the authoring tools' keyword table extends these rows with
// what an author is told about them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// One per keyword: the line's general section, the line's body, then the
// train description, each in the order its reader tests its keywords.
enum class ParolaChiave : uint8_t {
  lunghezza,
  progressiva_tre,
  progressiva_due,
  progressiva_uno,
  sfondo_uno,
  sfondo_due,
  sfondo_tre,
  ripetizione,
  pendenza,
  curva,
  montagna,
  indicatori_v_max,
  cartello,
  massa_frenata,
  vetture,
  velocita,
  aderenza,
  orologio,
  sabbia,
  segnale,
  rallentamento,
  abbattimento,
  stazione,
};

// The words of one keyword; the second is empty when one word is enough (an
// empty word is held by every field).
struct ParoleDiChiave {
  std::string_view parole[2];
};

inline constexpr ParoleDiChiave parole_chiave[] = {
    // The general section: all but the length are matched byte for byte.
    {{"lunghezza", "percorso"}},
    {{"progressiva", "tre"}},
    {{"progressiva", "due"}},
    {{"progressiva", "uno"}},
    {{"sfondo", "uno"}},
    {{"sfondo", "due"}},
    {{"sfondo", "tre"}},
    {{"ripetizione", "segnali"}},
    // The body of the line description. Both boards' words hold "indicat".
    {{"pendenza", {}}},
    {{"curva", {}}},
    {{"montagna", {}}},
    {{"indicatori_v", {}}},
    {{"indicat", "cartello"}},
    // The train description.
    {{"frenata", "massa"}},
    {{"vetture", {}}},
    {{"velocit", {}}},
    {{"aderenza", {}}},
    {{"orologio", {}}},
    {{"sabbia", {}}},
    {{"segnale", {}}},
    {{"rallentamento", {}}},
    {{"abbattimento", {}}},
    {{"stazione", {}}},
};

inline constexpr size_t numero_parole_chiave = sizeof parole_chiave / sizeof parole_chiave[0];
static_assert(numero_parole_chiave == static_cast<size_t>(ParolaChiave::stazione) + 1,
              "one row of words for each keyword");

constexpr const ParoleDiChiave& parole_di(ParolaChiave chiave) {
  return parole_chiave[static_cast<size_t>(chiave)];
}
