/*
 * Maps a cell's kind number to text through two parallel switches, one giving the model's
 * identifier and the other an English phrase. A new kind needs a case in both, or it falls to the
 * default and is reported as unknown.
 */
#include "tools/compiled/kinds.h"

#include "model/tipi.h"

std::string kind_name(uint8_t kind) {
  switch (kind) {
    case libero:
      return "libero";
    case segnale:
      return "segnale";
    case fine_rallentamento:
      return "fine_rallentamento";
    case inizio_rallentamento:
      return "inizio_rallentamento";
    case avviso_rallentamento:
      return "avviso_rallentamento";
    case preavviso_rallentamento:
      return "preavviso_rallentamento";
    case indicatore_vmax:
      return "indicatore_vmax";
    case fermata:
      return "fermata";
    case montagna:
      return "montagna";
    case abbattimento:
      return "abbattimento";
    case abbattimento_senza_valore:
      return "abbattimento_senza_valore";
    case cartello_indicatore:
      return "cartello_indicatore";
    default:
      // std::to_string takes the uint8_t as an int, so the digits are printed and not a character.
      return "tipo_" + std::to_string(kind);
  }
}

// The phrases carry their own article and so fit straight into a sentence; a free cell gives
// "nothing".
std::string kind_words(uint8_t kind) {
  switch (kind) {
    case libero:
      return "nothing";
    case segnale:
      return "a signal";
    case fine_rallentamento:
      return "the end of a slowdown";
    case inizio_rallentamento:
      return "the start of a slowdown";
    case avviso_rallentamento:
      return "a slowdown's warning point";
    case preavviso_rallentamento:
      return "a slowdown's pre-warning mark";
    case indicatore_vmax:
      return "a speed board";
    case fermata:
      return "a station mark";
    case montagna:
      return "a mountain marker";
    case abbattimento:
      return "an abatement point";
    case abbattimento_senza_valore:
      return "an abatement point without a speed";
    case cartello_indicatore:
      return "a sign board";
    default:
      // The number stays in the phrase so that a reader can still identify the cell's kind.
      return "a mark of unknown kind " + std::to_string(kind);
  }
}
