// The general settings of the train: its make-up, sand and starting clock,
// stored as read into records 84 and 86; a later line overwrites an earlier
// one.
#include "model/form1.h"
#include "reader/lettura_treno.h"

Esito Form1::treno_massa_frenata(LetturaTreno& lettura) {
  lettura.lettore.numero(tabella_stazioni[record_treno_linea].inizio_zona);
  return lettura_fallita ? treno_trappola(lettura) : Esito::fatto;
}

Esito Form1::treno_vetture(LetturaTreno& lettura) {
  lettura.lettore.numero(tabella_stazioni[record_treno_linea].posizione);
  return lettura_fallita ? treno_trappola(lettura) : Esito::fatto;
}

Esito Form1::treno_orologio(LetturaTreno& lettura) {
  stazione& treno = tabella_stazioni[record_ripetizione];
  lettura.lettore.numero(treno.dato_10);  // hours
  lettura.lettore.numero(treno.dato_11);  // minutes
  lettura.lettore.numero(treno.dato_12);  // seconds
  return lettura_fallita ? treno_trappola(lettura) : Esito::fatto;
}

Esito Form1::treno_sabbia(LetturaTreno& lettura) {
  lettura.lettore.numero(tabella_stazioni[record_ripetizione].dato_7);
  return lettura_fallita ? treno_trappola(lettura) : Esito::fatto;
}
