// The speed-board recorder: lays a speed-indicator board into its cell, each
// pair of speeds packed into one value.
#include "model/celle.h"
#include "model/form1.h"
#include "model/numeri.h"

namespace {

// round(sinistra * 20 + destra / 5): the left-hand speed in the hundreds, the
// right-hand one in the units. False when the product leaves 32 bits or the
// result leaves 16 bits.
bool valore_coppia(int32_t sinistra, int32_t destra, int16_t& valore) {
  const int64_t prodotto = int64_t{sinistra} * 20;
  if (prodotto < INT32_MIN || prodotto > INT32_MAX) return false;
  return arrotonda_16(static_cast<double>(prodotto) + static_cast<double>(destra) / 5.0, valore);
}

}  // namespace

void Form1::memo_indicatori_v_max(int32_t posizione, int32_t& vas, int32_t& vbs, int32_t& vcs,
                                  int32_t& strisces, int32_t& vad, int32_t& vbd, int32_t& vcd,
                                  int32_t& strisced) {
  tratto* c = cella(tratti, ultimo_tratto, cella_di(posizione));
  if (!libera(c)) {
    codice_errore = numero_di(Errore::indicatore_vmax_su_cella_occupata);
    return;
  }
  c->tipo = indicatore_vmax;
  // A value that does not fit is the reader's failure: the trap takes over,
  // and the cell keeps what was written before it.
  if (!valore_coppia(vas, vad, c->valore_1) || !valore_coppia(vbs, vbd, c->valore_2) ||
      !valore_coppia(vcs, vcd, c->valore_3)) {
    lettura_fallita = true;
    return;
  }
  c->valore_4 = bassi_16(int64_t{strisces} * 10 + strisced);
}
