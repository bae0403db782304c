// What the readers silently pass over, told to whoever listens: the authoring
// tools' "check" turns these into warnings. The package program listens to
// nothing.
#pragma once

#include <cstdint>
#include <string_view>

#include "model/posizione_campo.h"

enum class Sorgente : uint8_t;
enum class ParolaChiave : uint8_t;

enum class Avviso : uint8_t {
  // A general-section field that holds a keyword group's words, but not all in
  // lower case, so the case-sensitive test misses it.
  maiuscole_in_generale,
  // A general-section keyword met after the section has ended: ignored.
  generale_fuori_sezione,
  // A field read as a keyword field that matches no keyword group (section
  // headers and empty fields included: the listener sorts them out).
  campo_senza_parola_chiave,
  // The last field of a description: the reader never interprets it.
  ultimo_campo_non_letto,
  // A gradient line whose cell lies before cells already filled.
  pendenza_fuori_ordine,
  // A curve that starts before the last computed point of the plan.
  curva_sovrapposta,
  // The first speed-limit or adhesion line of the train, when it is not at
  // position 0 to 25 (so cells before it take the starting value 0).
  profilo_treno_non_da_zero,
  // A train description without any speed-limit or adhesion line of that kind
  // (testo names which: "velocita" or "aderenza").
  profilo_treno_assente,
  // A quoted field that runs across line ends (dove: its opening quote; testo:
  // the text between the quotes, or up to the end of the description when no
  // quote closes it).
  virgolette_su_piu_righe,
};

class Osservatore {
 public:
  virtual ~Osservatore() = default;
  // testo is the field concerned (the keyword field of the line).
  virtual void avviso(Avviso avviso, Sorgente sorgente, PosizioneCampo dove,
                      std::string_view testo) = 0;
  // A field that the readers take for a keyword (dove, campo), told before
  // they read its values: once for each keyword whose words it holds, in the
  // order they read them. The tools' keyword lines are held to these.
  virtual void riga_chiave(ParolaChiave /*chiave*/, Sorgente /*sorgente*/, PosizioneCampo /*dove*/,
                           std::string_view /*campo*/) {}
};
