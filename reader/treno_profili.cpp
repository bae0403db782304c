// The train's speed limit and the adhesion along the line: two step profiles
// laid into the cells from left to right.
#include <algorithm>

#include "model/form1.h"
#include "model/numeri.h"
#include "reader/lettura_treno.h"

Esito Form1::treno_velocita(LetturaTreno& lettura) {
  return treno_profilo(lettura, lettura.velocita);
}

Esito Form1::treno_aderenza(LetturaTreno& lettura) {
  return treno_profilo(lettura, lettura.aderenza);
}

// A line "position, value": the cells from the fill point up to the cell
// before round(position / 50) take the value in force, then the line's value
// is in force. The fill writes at least one cell, and none at or beyond the
// last cell.
Esito Form1::treno_profilo(LetturaTreno& lettura, ProfiloTreno& profilo) {
  int32_t p = 0;
  int32_t valore = 0;
  lettura.lettore.numero(p);
  lettura.lettore.numero(valore);
  if (lettura_fallita) return treno_trappola(lettura);
  const bool primo = !profilo.visto;
  profilo.visto = true;
  if (oltre_ultimo_tratto(p, 100, ultimo_tratto)) return treno_fine_anticipata(lettura, p);
  const int64_t n = indice_di(p);
  if (n > 0) {
    // The cells before the first line take the starting value 0.
    if (primo) avvisa(Avviso::profilo_treno_non_da_zero, Sorgente::treno, lettura.dove, campo);
    if (profilo.riempimento < ultimo_tratto &&
        !treno_scrivi_profilo(profilo, std::min<int64_t>(n, ultimo_tratto))) {
      return Esito::trappola;
    }
  }
  profilo.in_vigore = valore;
  profilo.dove_in_vigore = lettura.dove;
  return Esito::fatto;
}

// Writes the value in force into the cells from the fill point up to the
// cell before fine, at least one, and advances the fill point past them. A
// speed is stored as its fifth, rounded half to even, which must lie in 0 to
// 255; an adhesion as its low 8 bits. False, with the failure state set and
// the line of that value as the place, when the speed has no code or a cell
// is missing; the cells before stay written.
bool Form1::treno_scrivi_profilo(ProfiloTreno& profilo, int64_t fine) {
  double codice = static_cast<double>(bassi_8(profilo.in_vigore));
  if (profilo.codice_di_velocita) {
    codice = al_intero_vicino(static_cast<double>(profilo.in_vigore) / 5.0);
  }
  const bool con_codice = codice >= 0 && codice <= 255;
  const auto celle = static_cast<int64_t>(tratti.size());
  int64_t k = profilo.riempimento;
  do {
    if (!con_codice || k < 0 || k >= celle) {
      profilo.riempimento = k;
      lettura_fallita = true;
      luogo_errore = {Sorgente::treno, profilo.dove_in_vigore};
      return false;
    }
    tratti[static_cast<size_t>(k)].*profilo.campo = static_cast<uint8_t>(codice);
    ++k;
  } while (k < fine);
  profilo.riempimento = k;
  return true;
}
