// The general section of the line description: the line's length, which sizes
// the track cells and the ground plan, the chainage definitions, the
// backgrounds and the stretch with repetition of signals in the cab.
#include "model/caratteri.h"
#include "model/form1.h"
#include "model/numeri.h"
#include "model/parole_chiave.h"
#include "reader/lettore_campi.h"
#include "reader/parole_linea.h"

namespace {

// Comment fields replaced in a row before a field is taken as it is.
constexpr int commenti_in_generale = 10;
// Beyond the far end of the line, the track cells and the ground plan run on
// for this many metres.
constexpr int64_t coda_linea = 7000;
constexpr int64_t lunghezza_massima = 1000000;

void leggi_terna(LettoreCampi& lettore, stazione& record) {
  lettore.numero(record.inizio_zona);
  lettore.numero(record.fine_zona);
  lettore.numero(record.posizione);
}

}  // namespace

Esito Form1::leggi_sezione_generale(LettoreCampi& lettore) {
  bool lunghezza_letta = false;
  PosizioneCampo dove;
  while (!lettore.fine()) {
    lettore.testo(campo);
    dove = lettore.posizione();
    if (lettore.fine()) {
      avvisa(Avviso::ultimo_campo_non_letto, Sorgente::linea, dove, campo);
      break;
    }
    // The comment replacements have no end-of-file test between them: a
    // comment at the very end of the file is a read failure.
    for (int i = 0; i < commenti_in_generale && e_commento(campo); ++i) {
      lettore.testo(campo);
      dove = lettore.posizione();
    }
    if (lettore.fallita()) return trappola_linea(lettore, dove);

    bool riconosciuto = false;
    if (generale_con_maiuscole(campo)) {
      avvisa(Avviso::maiuscole_in_generale, Sorgente::linea, dove, campo);
    }
    if (gruppo_lunghezza(campo)) {
      riconosciuto = true;
      Esito esito = leggi_lunghezza(lettore, dove);
      if (esito != Esito::fatto) return esito;
      lunghezza_letta = true;
    }
    stazione* const terne[] = {&tabella_stazioni[record_progressiva_tre],
                               &tabella_stazioni[record_progressiva_due],
                               &tabella_stazioni[record_progressiva_uno]};
    const bool gruppi_terne[] = {gruppo_progressiva_tre(campo), gruppo_progressiva_due(campo),
                                 gruppo_progressiva_uno(campo)};
    for (int t = 0; t < 3; ++t) {
      if (!gruppi_terne[t]) continue;
      riconosciuto = true;
      annota_chiave(static_cast<ParolaChiave>(static_cast<int>(ParolaChiave::progressiva_tre) + t),
                    Sorgente::linea, dove);
      leggi_terna(lettore, *terne[t]);
      if (lettore.fallita()) return trappola_linea(lettore, dove);
    }
    stazione& sfondi = tabella_stazioni[record_sfondi];
    int32_t* const destinazioni_sfondi[] = {&sfondi.inizio_zona, &sfondi.posizione,
                                            &sfondi.fine_zona};
    const bool gruppi_sfondi[] = {gruppo_sfondo_uno(campo), gruppo_sfondo_due(campo),
                                  gruppo_sfondo_tre(campo)};
    for (int s = 0; s < 3; ++s) {
      if (!gruppi_sfondi[s]) continue;
      riconosciuto = true;
      annota_chiave(static_cast<ParolaChiave>(static_cast<int>(ParolaChiave::sfondo_uno) + s),
                    Sorgente::linea, dove);
      lettore.numero(*destinazioni_sfondi[s]);
      if (lettore.fallita()) return trappola_linea(lettore, dove);
    }
    if (gruppo_ripetizione(campo)) {
      riconosciuto = true;
      Esito esito = leggi_ripetizione(lettore, dove);
      if (esito != Esito::fatto) return esito;
    }
    if (!riconosciuto) avvisa(Avviso::campo_senza_parola_chiave, Sorgente::linea, dove, campo);
    if (e_intestazione(campo)) break;
  }
  // Without a length there are no track cells for the rest of the file.
  if (!lunghezza_letta) return uscita_linea(Errore::lunghezza_assente, dove);
  return Esito::fatto;
}

// The line's length L: the track cells 0 to round((L + 7000) / 50) and, when
// the ground plan is built, its points 0 to L + 7000, all created anew.
Esito Form1::leggi_lunghezza(LettoreCampi& lettore, PosizioneCampo dove) {
  annota_chiave(ParolaChiave::lunghezza, Sorgente::linea, dove);
  stazione& record = tabella_stazioni[record_treno_linea];
  lettore.numero(record.fine_zona);
  if (lettore.fallita()) return trappola_linea(lettore, dove);
  const int64_t lunghezza = record.fine_zona;
  if (lunghezza < 0 || lunghezza > lunghezza_massima) {
    return uscita_linea(Errore::lunghezza_fuori_limiti, dove);
  }
  const int64_t estensione = lunghezza + coda_linea;
  const int64_t ultimo = indice_di(estensione);
  ultimo_punto = static_cast<int32_t>(estensione);
  ultimo_tratto = static_cast<int32_t>(ultimo);
  tratti.assign(static_cast<size_t>(ultimo) + 1, tratto{});
  if (profilo_attivo != 0) profilo.crea(ultimo_punto);
  return Esito::fatto;
}

// The stretch with repetition of signals in the cab: start and end on the
// 50 m grid, and the number of codes named by a digit of the keyword field.
Esito Form1::leggi_ripetizione(LettoreCampi& lettore, PosizioneCampo dove) {
  annota_chiave(ParolaChiave::ripetizione, Sorgente::linea, dove);
  stazione& record = tabella_stazioni[record_ripetizione];
  lettore.numero(record.inizio_zona);
  lettore.numero(record.fine_zona);
  if (lettore.fallita()) return trappola_linea(lettore, dove);
  if (record.inizio_zona % 50 != 0) {
    return uscita_linea(Errore::inizio_ripetizione_non_multiplo, dove);
  }
  if (record.fine_zona % 50 != 0) {
    return uscita_linea(Errore::fine_ripetizione_non_multipla, dove);
  }
  if (contiene_esatto(campo, "4")) {
    record.posizione = 4;
  } else if (contiene_esatto(campo, "9")) {
    record.posizione = 9;
  } else {
    return uscita_linea(Errore::ripetizione_senza_codici, dove);
  }
  if (record.fine_zona == 0) record.posizione = 0;
  return Esito::fatto;
}
