// The frame of the reading call: the line description, then the train
// description, under one failure trap.
#include "model/caratteri.h"
#include "model/file_sistema.h"
#include "model/form1.h"
#include "reader/lettore_campi.h"

namespace {

void cancella_se_esiste(const std::string& percorso) {
  if (file_sistema::esiste(percorso)) file_sistema::cancella(percorso);
}

}  // namespace

void Form1::memorizza_dati() {
  lettura_fallita = false;
  luogo_errore = {};
  tabella_stazioni[record_sfondi].nome = nome_percorso;
  tabella_stazioni[record_ripetizione].nome = nome_treno;

  const std::string linea = percorso_linea_txt();
  if (!file_sistema::esiste(linea)) {
    codice_errore = numero_di(Errore::linea_assente);
    luogo_errore = {Sorgente::linea, {}};
    return;
  }
  LettoreCampi lettore(lettura_fallita);
  lettore.ascolta(osservatore, Sorgente::linea);
  if (!lettore.apri(linea)) {
    luogo_errore = {Sorgente::linea, {}};
    esegui_trappola(lettore);
    return;
  }

  // Everything before the general section is passed over.
  for (;;) {
    if (!lettore.fine()) lettore.testo(campo);
    if (lettore.fine()) {
      lettore.chiudi();
      file_sistema::cancella(linea);
      codice_errore = numero_di(Errore::generale_assente);
      luogo_errore = {Sorgente::linea, {}};
      return;
    }
    if (contiene(campo, "[generale]")) break;
  }

  Esito esito = leggi_sezione_generale(lettore);
  StatoCorpoLinea stato;
  if (esito == Esito::fatto) {
    numero_montagne = 0;
    progressive_ordina();
    esito = leggi_corpo_linea(lettore, stato);
  }
  if (esito == Esito::trappola) {
    esegui_trappola(lettore);
    return;
  }
  lettore.chiudi();
  file_sistema::cancella(linea);
  if (esito == Esito::uscita) return;

  // The line file has ended, at its end or early on error 15.
  if (!completa_linea(stato)) {
    luogo_errore = {Sorgente::linea, {}};
    esegui_trappola(lettore);
    return;
  }
  leggi_treno();
  // The train reader has recorded where its failure lies.
  if (lettura_fallita) esegui_trappola(lettore);
}

void Form1::esegui_trappola(LettoreCampi& lettore) {
  lettura_fallita = true;
  lettore.chiudi();
  cancella_se_esiste(percorso_linea_txt());
  cancella_se_esiste(percorso_treno_txt());
  codice_errore = numero_di(Errore::descrizione_illeggibile);
}

Esito Form1::uscita_linea(Errore numero, PosizioneCampo dove) {
  codice_errore = numero_di(numero);
  luogo_errore = {Sorgente::linea, dove};
  return Esito::uscita;
}

// Where the reader itself failed, or else the line whose step failed.
Esito Form1::trappola_linea(const LettoreCampi& lettore, PosizioneCampo dove) {
  PosizioneCampo qui = lettore.posizione_fallita();
  luogo_errore = {Sorgente::linea, qui.riga != 0 ? qui : dove};
  return Esito::trappola;
}

bool Form1::oltre_i_tratti(int64_t p, PosizioneCampo dove) {
  // (p + 100) / 50 > N, in whole numbers.
  if (p + 100 <= int64_t{50} * ultimo_tratto) return false;
  codice_errore = numero_di(Errore::oltre_i_tratti);
  valore_errato = static_cast<int32_t>(p);
  luogo_errore = {Sorgente::linea, dove};
  return true;
}

void Form1::annota_chiave(ParolaChiave chiave, Sorgente sorgente, PosizioneCampo dove) {
  if (osservatore != nullptr) osservatore->riga_chiave(chiave, sorgente, dove, campo);
}
