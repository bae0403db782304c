// The field reader: reads a description field by field.
//
// A description is loaded whole and read sequentially. Fields end at a comma
// or at the end of a line (CR LF, a lone LF or a lone CR), except a quoted
// text, which runs to its closing quote; spaces and tabs in front of a field
// are skipped. A number also ends at a space. Any read that fails (nothing
// left to read, a field that is not a number, a value outside its target's
// range) sets the shared failure state; from then on every read does nothing
// and leaves its target unchanged, so a caller reads a whole line and checks
// the state once.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "model/osservatore.h"
#include "model/posizione_campo.h"

class LettoreCampi {
 public:
  // fallita is the sticky failure state shared by the whole reading call.
  explicit LettoreCampi(bool& fallita) : fallita_(fallita) {}

  // Loads the description. False, with the failure state set, when the file
  // cannot be read (missing, a folder, unreadable).
  bool apri(const std::string& percorso);
  // Reads from a text in memory (tests, fuzzing, tools).
  void apri_testo(std::string testo);
  void chiudi();
  // Who hears of a quoted field that runs across line ends, and which
  // description this reader reads; nobody by default.
  void ascolta(Osservatore* osservatore, Sorgente sorgente) {
    osservatore_ = osservatore;
    sorgente_ = sorgente;
  }

  // The end-of-file test: true when no character is left to read.
  bool fine() const { return pos_ >= testo_.size(); }

  // Reads the next field as text. A field that begins with a double quote
  // runs to the next double quote wherever it stands, line ends included (to
  // the end of the text when no quote closes it), and what follows the
  // closing quote up to the comma or the line end is dropped. Trailing spaces
  // and tabs of an unquoted field are dropped. An empty line, two commas in a
  // row, or spaces alone before the end of the text give an empty field; a
  // read with nothing left fails.
  void testo(std::string& destinazione);

  // Reads the next field as a whole number: [sign] digits [. digits] (".5"
  // and "5." too), a fraction rounded to the nearest, a half to the even
  // neighbour, from the digits exactly. A space also ends a number: the spaces
  // after it are skipped, and a comma or line end after them is consumed.
  // Anything else (an empty field, other characters after the digits, a value
  // outside the target's range) fails.
  void numero(int32_t& destinazione);
  void numero(int16_t& destinazione);
  void numero(uint8_t& destinazione);

  // Where the last field read (or attempted) starts.
  PosizioneCampo posizione() const { return ultimo_; }
  // Where the reader stood when the failure state was set by this reader.
  PosizioneCampo posizione_fallita() const { return fallita_in_; }
  bool fallita() const { return fallita_; }

 private:
  bool leggi_intero(int64_t minimo, int64_t massimo, int64_t& valore);
  void fallisci();
  // The steps of every field, kept inline in the reads: a description has
  // tens of thousands of fields.
  [[gnu::always_inline]] inline void salta_spazi();
  [[gnu::always_inline]] inline void salta_spazi_e_segna();
  void consuma_fine_riga();
  [[gnu::always_inline]] inline void consuma_separatore();
  std::string_view fino_al_separatore();
  [[gnu::always_inline]] inline PosizioneCampo qui() const;

  bool& fallita_;
  std::string testo_;
  size_t pos_ = 0;
  int32_t riga_ = 1;
  size_t inizio_riga_ = 0;
  PosizioneCampo ultimo_;
  PosizioneCampo fallita_in_;
  Osservatore* osservatore_ = nullptr;
  Sorgente sorgente_{};
};
