// The state of one reading of the train description, shared by the steps of
// the train reader. The steps rely on the cells being there: tratti holds the
// cells 0 to ultimo_tratto.
#pragma once

#include <cstdint>
#include <string_view>

#include "model/form1.h"
#include "reader/lettore_campi.h"

// A step profile laid into the cells from left to right: each line fills the
// cells from the fill point up to its own cell with the value in force before
// it, and the end of reading fills the rest.
struct Form1::ProfiloTreno {
  ProfiloTreno(std::string_view nome_, uint8_t tratto::*campo_, bool codice_di_velocita_)
      : nome(nome_), campo(campo_), codice_di_velocita(codice_di_velocita_) {}
  std::string_view nome;          // the keyword of its lines
  uint8_t tratto::*campo;         // the cell field it fills
  bool codice_di_velocita;        // a fifth of the speed, or the low 8 bits
  int64_t riempimento = 0;        // the next cell still to be written
  int64_t in_vigore = 0;          // the value of the last accepted line; 0 before it
  PosizioneCampo dove_in_vigore;  // the keyword field of that line
  bool visto = false;             // a line of this kind has been met
};

struct Form1::LetturaTreno {
  explicit LetturaTreno(bool& fallita) : lettore(fallita) {}
  LettoreCampi lettore;
  PosizioneCampo dove;  // the keyword field of the line being read
  ProfiloTreno velocita{"velocita", &tratto::velocita_limite, true};
  ProfiloTreno aderenza{"aderenza", &tratto::aderenza, false};
  int32_t stazione = 1;              // the record the next station takes
  int64_t fine_zona_precedente = 0;  // the previous station's zone end, exact
};

// The range test of a train line: true when a position p, with the margin that
// its kind of line needs, lies beyond the last cell.
inline bool oltre_ultimo_tratto(int64_t p, int64_t margine, int32_t ultimo_tratto) {
  return p + margine > int64_t{50} * ultimo_tratto;
}

// The low 32 bits of an exact value, for a 32-bit field.
inline int32_t bassi_32(int64_t v) {
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v) & 0xFFFFFFFFu));
}
