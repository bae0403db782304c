// What the train meets along the line: signals and slowdowns, handed to
// their recorders, and abatement points, laid into their cell here.
#include <initializer_list>

#include "model/celle.h"
#include "model/form1.h"
#include "model/numeri.h"
#include "reader/lettura_treno.h"

Esito Form1::treno_segnale(LetturaTreno& lettura) {
  LettoreCampi& lettore = lettura.lettore;
  int32_t posizione = 0, sx = 0, s1 = 0, s2 = 0, s3 = 0, rapp = 0;
  int32_t dx = 0, d1 = 0, d2 = 0, d3 = 0, tempo = 0;
  for (int32_t* valore : {&posizione, &sx, &s1, &s2, &s3, &rapp, &dx, &d1, &d2, &d3, &tempo}) {
    lettore.numero(*valore);
  }
  if (lettura_fallita) return treno_trappola(lettura);
  if (oltre_ultimo_tratto(posizione, 100, ultimo_tratto)) {
    return treno_fine_anticipata(lettura, posizione);
  }
  memo_segnale(posizione, sx, s1, s2, s3, rapp, dx, d1, d2, d3, tempo);
  return treno_dopo_registrazione(lettura, posizione);
}

Esito Form1::treno_rallentamento(LetturaTreno& lettura) {
  LettoreCampi& lettore = lettura.lettore;
  int32_t x = 0, v = 0, l = 0, f_tt = 0, f_ta = 0, d_v = 0;
  for (int32_t* valore : {&x, &v, &l, &f_tt, &f_ta, &d_v}) lettore.numero(*valore);
  if (lettura_fallita) return treno_trappola(lettura);
  if (oltre_ultimo_tratto(x, 100, ultimo_tratto)) return treno_fine_anticipata(lettura, x);
  memo_rallentamento(x, v, l, f_tt, f_ta, d_v);
  return treno_dopo_registrazione(lettura, x);
}

// After a recorder: any fault now pending, the recorder's own or one left
// behind by the line file, ends the reading at this line.
Esito Form1::treno_dopo_registrazione(LetturaTreno& lettura, int32_t posizione) {
  if (lettura_fallita) return treno_trappola(lettura);
  if (codice_errore <= 0) return Esito::fatto;
  valore_errato = posizione;
  return treno_uscita(lettura, static_cast<Errore>(codice_errore));
}

// An abatement point lies in cell round(p / 50), one before a signal's cell
// at the same position. A speed w above 0 gives kind 12 with w, any other
// kind 13 with valore_1 left as it was.
Esito Form1::treno_abbattimento(LetturaTreno& lettura) {
  int32_t p = 0;
  int32_t w = 0;
  lettura.lettore.numero(p);
  lettura.lettore.numero(w);
  if (lettura_fallita) return treno_trappola(lettura);
  if (oltre_ultimo_tratto(p, 100, ultimo_tratto)) return treno_fine_anticipata(lettura, p);
  tratto* c = cella(tratti, ultimo_tratto, indice_di(p));
  // A position before the first cell is outside the cells like one beyond.
  if (c == nullptr) return treno_fine_anticipata(lettura, p);
  if (!libera(*c)) {
    valore_errato = p;
    return treno_uscita(lettura, Errore::abbattimento_su_cella_occupata);
  }
  if (w > 0) {
    c->tipo = abbattimento;
    c->valore_1 = bassi_16(w);
  } else {
    c->tipo = abbattimento_senza_valore;
  }
  return Esito::fatto;
}
