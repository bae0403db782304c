// The slowdown recorder: marks a slowdown's start and end, its warning point
// 1200 m before the start and, on request, four pre-warning cells before that.
#include "model/celle.h"
#include "model/form1.h"
#include "model/numeri.h"

namespace {

constexpr int64_t distanza_avviso = 1200;
// Only slowdowns that start beyond this get a warning point.
constexpr int64_t inizio_con_avviso = 1500;

}  // namespace

void Form1::memo_rallentamento(int32_t x, int32_t& v, int32_t& l, int32_t& f_tt, int32_t f_ta,
                               int32_t& d_v) {
  const bool con_avviso = x > inizio_con_avviso;
  // A cell index outside the cells counts as taken: such a slowdown is
  // refused with the number of the point that falls outside.
  tratto* avviso =
      con_avviso ? cella(tratti, ultimo_tratto, cella_di(x - distanza_avviso)) : nullptr;
  if (con_avviso && !libera(avviso)) {
    codice_errore = numero_di(Errore::avviso_su_cella_occupata);
    return;
  }
  if (!con_avviso) f_ta = 0;
  tratto* inizio = cella(tratti, ultimo_tratto, cella_di(x));
  if (!libera(inizio)) {
    codice_errore = numero_di(Errore::inizio_rallentamento_su_cella_occupata);
    return;
  }
  tratto* fine = cella(tratti, ultimo_tratto, cella_di(int64_t{x} + l));
  if (!libera(fine)) {
    codice_errore = numero_di(Errore::fine_rallentamento_su_cella_occupata);
    return;
  }

  // This order decides what a cell holds when two of the points coincide:
  // with a length of 0 the start overwrites the end.
  fine->tipo = fine_rallentamento;
  if (d_v != 0) fine->valore_2 = bassi_16(d_v);
  inizio->tipo = inizio_rallentamento;
  if (d_v != 0) inizio->valore_2 = bassi_16(d_v);
  if (con_avviso) {
    avviso->tipo = avviso_rallentamento;
    if (d_v != 0) avviso->valore_2 = bassi_16(d_v);
    avviso->valore_1 = bassi_16(v);
  }
  inizio->valore_1 = bassi_16(v);
  fine->valore_1 = bassi_16(v);
  inizio->valore_3 = bassi_16(f_tt);
  fine->valore_3 = bassi_16(f_tt);

  if (f_ta == 0) return;
  // The pre-warning cells are counted from round((x - 1200) / 50), without the
  // 1 added for placed things, so they can meet the warning point itself.
  const int64_t p = indice_di(x - distanza_avviso);
  tratto* preavviso[4];
  for (int q = 0; q < 4; ++q) {
    preavviso[q] = cella(tratti, ultimo_tratto, p - q);
    if (!libera(preavviso[q])) {
      codice_errore = numero_di(Errore::preavviso_su_cella_occupata);
      return;
    }
  }
  for (int q = 0; q < 4; ++q) {
    preavviso[q]->tipo = preavviso_rallentamento;
    preavviso[q]->valore_1 = static_cast<int16_t>(q + 1);
    if (d_v != 0) preavviso[q]->valore_2 = static_cast<int16_t>(q + 1);
  }
}
