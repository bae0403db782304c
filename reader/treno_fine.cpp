// How the train reader ends: the end of reading (at the end of the file or
// after a position beyond the cells), the error exit and the failure trap.
#include <initializer_list>

#include "model/file_sistema.h"
#include "model/form1.h"
#include "reader/lettura_treno.h"

// Closes and deletes the train file, fills the cells after the profiles' fill
// points with the values in force, and checks that the chainage definitions
// fall on whole cells.
void Form1::treno_fine_lettura(LetturaTreno& lettura) {
  lettura.lettore.chiudi();
  file_sistema::cancella(percorso_treno_txt());
  for (ProfiloTreno* profilo : {&lettura.velocita, &lettura.aderenza}) {
    if (!profilo->visto) avvisa(Avviso::profilo_treno_assente, Sorgente::treno, {}, profilo->nome);
    // At least one cell; with ascending positions the last three stay 0.
    if (!treno_scrivi_profilo(*profilo, int64_t{ultimo_tratto} - 2)) return;
  }
  for (int r = record_progressiva_tre; r <= record_progressiva_uno; ++r) {
    const stazione& definizione = tabella_stazioni[r];
    if (definizione.inizio_zona % 50 != 0 || definizione.fine_zona % 50 != 0) {
      codice_errore = numero_di(Errore::progressiva_non_multipla);
      luogo_errore = {Sorgente::treno, {}};
    }
  }
}

// A position beyond the cells: error 15, and the rest of the file is not read.
Esito Form1::treno_fine_anticipata(LetturaTreno& lettura, int32_t posizione) {
  codice_errore = numero_di(Errore::oltre_i_tratti);
  valore_errato = posizione;
  luogo_errore = {Sorgente::treno, lettura.dove};
  return Esito::fine_anticipata;
}

// The error exit: the train file is closed and deleted, and the call returns
// with no tails and no chainage test. valore_errato is the caller's to set.
Esito Form1::treno_uscita(LetturaTreno& lettura, Errore codice) {
  lettura.lettore.chiudi();
  file_sistema::cancella(percorso_treno_txt());
  codice_errore = numero_di(codice);
  luogo_errore = {Sorgente::treno, lettura.dove};
  return Esito::uscita;
}

// A failed read (or a recorder's failure): where it happened, for the tools.
// The caller's trap deletes the file and records 25.
Esito Form1::treno_trappola(LetturaTreno& lettura) {
  const PosizioneCampo dove = lettura.lettore.posizione_fallita();
  luogo_errore = {Sorgente::treno, dove.riga != 0 ? dove : lettura.dove};
  return Esito::trappola;
}
