// A station line: a named point of the run, stored in the next station
// record with its zone along the line; the stations that stop a train mark
// the cell at the end of their zone and code the four cells before it.
#include "model/form1.h"
#include "model/numeri.h"
#include "reader/lettura_treno.h"

namespace {

struct Zona {
  int64_t inizio;
  int64_t fine;
};

// The zone of a station at p with zone length l, exact. Kinds 5 and 6 end
// 150 m after the position, kinds 7 and 8 stretch l on both sides, the others
// l / 2 on both sides and 50 m more when value 6 asks for it. Value 6 is
// cleared where it took no part.
Zona zona_di(stazione& s, int64_t l) {
  const int64_t p = s.posizione;
  if (s.tipo == 5 || s.tipo == 6) {
    s.dato_6 = 0;
    return {p - l, p + 150};
  }
  if (s.tipo == 7 || s.tipo == 8) {
    s.dato_6 = 0;
    return {p - l, p + l};
  }
  return {p - l / 2, p + l / 2 + (s.dato_6 != 0 ? 50 : 0)};
}

// Values 4 to 13 in the order of the line, straight into the record.
void leggi_valori(LettoreCampi& lettore, stazione& s) {
  lettore.numero(s.dato_4);
  lettore.numero(s.dato_5);
  lettore.numero(s.dato_6);
  lettore.numero(s.dato_7);
  lettore.numero(s.dato_8);
  lettore.numero(s.dato_9);
  lettore.numero(s.dato_10);
  lettore.numero(s.dato_11);
  lettore.numero(s.dato_12);
  lettore.numero(s.dato_13);
}

}  // namespace

Esito Form1::treno_stazione(LetturaTreno& lettura) {
  LettoreCampi& lettore = lettura.lettore;
  const int32_t r = lettura.stazione;
  // With 80 sign boards even record 1 holds a board's text: no station may
  // take it, and the station is refused before it overwrites the text.
  if (r > indice_cartello) return treno_uscita(lettura, Errore::troppe_stazioni);
  stazione& s = tabella_stazioni[static_cast<size_t>(r)];
  lettore.numero(s.posizione);
  if (lettura_fallita) return treno_trappola(lettura);
  const int32_t p = s.posizione;
  if (oltre_ultimo_tratto(p, 800, ultimo_tratto)) return treno_fine_anticipata(lettura, p);
  if (p % 50 != 0) {
    valore_errato = p;
    return treno_uscita(lettura, Errore::stazione_non_multipla);
  }
  int32_t lunghezza = 0;
  lettore.numero(s.tipo);
  lettore.numero(lunghezza);
  if (lettura_fallita) return treno_trappola(lettura);
  if (lunghezza % 100 != 0) {
    valore_errato = p;
    return treno_uscita(lettura, Errore::zona_stazione_non_multipla);
  }
  leggi_valori(lettore, s);
  int32_t ore = 0, minuti = 0, secondi = 0;
  lettore.numero(ore);
  lettore.numero(minuti);
  lettore.numero(secondi);
  if (lettura_fallita) return treno_trappola(lettura);
  s.orario = bassi_32((int64_t{ore} * 60 + minuti) * 60 + secondi);
  lettore.testo(s.nome);
  if (lettura_fallita) return treno_trappola(lettura);

  const Zona zona = zona_di(s, lunghezza);
  s.inizio_zona = bassi_32(zona.inizio);
  s.fine_zona = bassi_32(zona.fine);
  if (lunghezza < 600) s.dato_5 = 0;
  if (r == 1) {
    s.dato_6 = 0;
    s.dato_5 = 0;
  }
  if (s.tipo < 25) {
    // The station mark goes into the cell before the zone's end.
    const int64_t segno = zona.fine / 50 - 1;
    if (segno > ultimo_tratto) return treno_fine_anticipata(lettura, p);
    if (s.tipo != 5 && s.tipo != 6) {
      for (int q = 1; q <= 4; ++q) {
        if (segno - q > 1)
          tratti[static_cast<size_t>(segno - q)].codice_avvicinamento =
              static_cast<uint8_t>(80 + q);
      }
    }
    if (segno <= 1) return treno_uscita(lettura, Errore::zona_vicina_all_inizio);
    // Whatever stands in the mark cell gives way to the mark.
    tratti[static_cast<size_t>(segno)].tipo = fermata;
    tratti[static_cast<size_t>(segno)].valore_1 = bassi_16(r);
  }
  if (r > 1 && zona.inizio - 350 < lettura.fine_zona_precedente) {
    valore_errato = p;
    return treno_uscita(lettura, Errore::zona_troppo_vicina);
  }
  lettura.fine_zona_precedente = zona.fine;
  lettura.stazione = r + 1;
  // The next station would reach the sign-board texts.
  if (lettura.stazione >= indice_cartello) return treno_uscita(lettura, Errore::troppe_stazioni);
  return Esito::fatto;
}
