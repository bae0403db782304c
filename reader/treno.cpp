// The train reader: finds "[generale]" in the train description, then reads
// it line by line, each keyword field handed to every group of words that it
// holds, until the end of the file or an early stop.
#include <iterator>
#include <string_view>

#include "model/caratteri.h"
#include "model/form1.h"
#include "model/parole_chiave.h"
#include "reader/lettura_treno.h"

void Form1::leggi_treno() {
  LetturaTreno lettura(lettura_fallita);
  LettoreCampi& lettore = lettura.lettore;
  lettore.ascolta(osservatore, Sorgente::treno);
  // A missing train file fails here; the trap of the caller records it.
  if (!lettore.apri(percorso_treno_txt())) {
    luogo_errore = {Sorgente::treno, {}};
    return;
  }
  // Reading begins after "[generale]"; a file without it is read to its end
  // unseen, and its end of reading still fills the cells.
  do {
    lettore.testo(campo);
    if (lettura_fallita) {
      treno_trappola(lettura);
      return;
    }
    if (lettore.fine()) {
      avvisa(Avviso::ultimo_campo_non_letto, Sorgente::treno, lettore.posizione(), campo);
      break;
    }
  } while (!contiene(campo, "[generale]"));

  while (!lettore.fine()) {
    Esito esito = treno_leggi_chiave(lettura);
    if (esito == Esito::fatto) esito = treno_riga(lettura);
    if (esito == Esito::uscita || esito == Esito::trappola) return;
    if (esito == Esito::fine_anticipata) break;
  }
  treno_fine_lettura(lettura);
}

// Reads the next keyword field into campo. A field holding "-" is a comment:
// the next field takes its place, twice at most, and the field then in campo
// counts whatever it holds. A field that the end of the file follows is left
// unread, and reading ends (fine_anticipata, with nothing recorded).
Esito Form1::treno_leggi_chiave(LetturaTreno& lettura) {
  LettoreCampi& lettore = lettura.lettore;
  for (int letti = 0; letti < 3; ++letti) {
    lettore.testo(campo);
    if (lettura_fallita) return treno_trappola(lettura);
    lettura.dove = lettore.posizione();
    if (lettore.fine()) {
      avvisa(Avviso::ultimo_campo_non_letto, Sorgente::treno, lettura.dove, campo);
      return Esito::fine_anticipata;
    }
    if (!contiene(campo, "-")) break;
  }
  return Esito::fatto;
}

// Hands the keyword field to every group whose words it all holds, in the
// order of the table; a group that stops the reading stops the rest.
Esito Form1::treno_riga(LetturaTreno& lettura) {
  // The train's keywords in their order, from the massa frenata on.
  using Azione = Esito (Form1::*)(LetturaTreno&);
  static constexpr Azione azioni[] = {
      &Form1::treno_massa_frenata, &Form1::treno_vetture,       &Form1::treno_velocita,
      &Form1::treno_aderenza,      &Form1::treno_orologio,      &Form1::treno_sabbia,
      &Form1::treno_segnale,       &Form1::treno_rallentamento, &Form1::treno_abbattimento,
      &Form1::treno_stazione,
  };
  constexpr size_t prima = static_cast<size_t>(ParolaChiave::massa_frenata);
  static_assert(prima + std::size(azioni) == numero_parole_chiave,
                "one reading step for each keyword of the train");
  bool riconosciuto = false;
  for (size_t i = 0; i < std::size(azioni); ++i) {
    const ParoleDiChiave& gruppo = parole_chiave[prima + i];
    if (!contiene(campo, gruppo.parole[0]) || !contiene(campo, gruppo.parole[1])) continue;
    riconosciuto = true;
    annota_chiave(static_cast<ParolaChiave>(prima + i), Sorgente::treno, lettura.dove);
    const Esito esito = (this->*azioni[i])(lettura);
    if (esito != Esito::fatto) return esito;
  }
  if (!riconosciuto)
    avvisa(Avviso::campo_senza_parola_chiave, Sorgente::treno, lettura.dove, campo);
  return Esito::fatto;
}
