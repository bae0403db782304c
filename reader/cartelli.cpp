// Boards beside the track: speed boards, handed to their recorder, and sign
// boards, whose cell is marked here and whose text takes a record of the
// station table from record 80 downwards.
#include "model/celle.h"
#include "model/form1.h"
#include "model/numeri.h"
#include "model/parole_chiave.h"
#include "reader/lettore_campi.h"

namespace {

// Record 0 stays cleared: the last record a sign board may take is 1.
constexpr int32_t ultimo_record_cartelli = 1;

}  // namespace

Esito Form1::leggi_indicatori_v_max(LettoreCampi& lettore, PosizioneCampo dove) {
  annota_chiave(ParolaChiave::indicatori_v_max, Sorgente::linea, dove);
  int32_t posizione = 0;
  int32_t vas = 0, vbs = 0, vcs = 0, strisces = 0;
  int32_t vad = 0, vbd = 0, vcd = 0, strisced = 0;
  for (int32_t* v : {&posizione, &vas, &vbs, &vcs, &strisces, &vad, &vbd, &vcd, &strisced}) {
    lettore.numero(*v);
  }
  if (lettore.fallita()) return trappola_linea(lettore, dove);
  if (oltre_i_tratti(posizione, dove)) return Esito::fine_anticipata;
  memo_indicatori_v_max(posizione, vas, vbs, vcs, strisces, vad, vbd, vcd, strisced);
  if (lettura_fallita) return trappola_linea(lettore, dove);  // a value beyond 16 bits
  if (codice_errore > 0) {
    valore_errato = posizione;
    return uscita_linea(static_cast<Errore>(codice_errore), dove);
  }
  return Esito::fatto;
}

// The position, then the board's text, which replaces campo.
Esito Form1::leggi_cartello(LettoreCampi& lettore, PosizioneCampo dove) {
  annota_chiave(ParolaChiave::cartello, Sorgente::linea, dove);
  int32_t p = 0;
  lettore.numero(p);
  lettore.testo(campo);
  if (lettore.fallita()) return trappola_linea(lettore, dove);
  if (oltre_i_tratti(p, dove)) return Esito::fine_anticipata;
  tratto* c = cella(tratti, ultimo_tratto, cella_di(p));
  if (c == nullptr) {
    // Before the start of the line: no cell there, as beyond its far end.
    codice_errore = numero_di(Errore::oltre_i_tratti);
    valore_errato = p;
    luogo_errore = {Sorgente::linea, dove};
    return Esito::fine_anticipata;
  }
  if (!libera(*c) || indice_cartello < ultimo_record_cartelli) {
    valore_errato = p;
    return uscita_linea(libera(*c) ? Errore::troppi_cartelli : Errore::cartello_su_cella_occupata,
                        dove);
  }
  c->tipo = cartello_indicatore;
  c->valore_1 = bassi_16(indice_cartello);
  tabella_stazioni[static_cast<size_t>(indice_cartello)].nome = campo;
  --indice_cartello;
  return Esito::fatto;
}
