// The signal recorder: lays a signal into its cell and its approach codes
// into the cells 100, 200, 300 and 400 m before it.
#include "model/celle.h"
#include "model/form1.h"
#include "model/numeri.h"

void Form1::memo_segnale(int32_t posizione, int32_t& sx, int32_t& s1, int32_t& s2, int32_t& s3,
                         int32_t& rapp, int32_t& dx, int32_t& d1, int32_t& d2, int32_t& d3,
                         int32_t& tempo) {
  const int64_t indice = cella_di(posizione);
  tratto* c = cella(tratti, ultimo_tratto, indice);
  // A signal before the first cell is refused like one on a taken cell.
  if (!libera(c)) {
    codice_errore = numero_di(Errore::segnale_su_cella_occupata);
    return;
  }
  c->tipo = segnale;
  const int64_t aspetto = int64_t{sx} * 3 + dx;
  c->valore_4 = bassi_16(int64_t{rapp} * 10 + aspetto);
  c->valore_1 = bassi_16(int64_t{s1} * 10 + d1);
  c->valore_2 = bassi_16(int64_t{s2} * 10 + d2);
  c->valore_3 = bassi_16(int64_t{s3} * 10 + d3);
  // Short waiting times are raised to the shortest the cab knows.
  if (tempo >= 1 && tempo <= 100) tempo = 101;
  c->tempo_segnale = sx == 2 ? bassi_8(tempo) : 0;
  for (int q = 1; q <= 4; ++q) {
    // Approach cells before the first cell are skipped.
    tratto* avvicinamento = cella(tratti, ultimo_tratto, indice - int64_t{2} * q);
    if (avvicinamento != nullptr) avvicinamento->codice_avvicinamento = bassi_8(aspetto * 10 + q);
  }
}
