// The mountain recorder: writes a mountain stretch's type into the cells it
// covers, places markers on every fourth empty cell on request, and lists the
// stretch.
#include <algorithm>

#include "model/celle.h"
#include "model/form1.h"
#include "model/numeri.h"

namespace {

constexpr int32_t massimo_montagne = 80;

}  // namespace

void Form1::memo_montagna(int32_t& inizio, int32_t& fine, int32_t& tipo) {
  // The list holds 80 stretches: one more is refused before anything changes.
  if (numero_montagne < 0 || numero_montagne >= massimo_montagne) {
    codice_errore = numero_di(Errore::troppe_montagne);
    return;
  }
  const bool segni = tipo > montagna_soglia_segni;
  if (segni) tipo -= montagna_soglia_segni;

  const int32_t n = ++numero_montagne;
  montagne_inizio[n] = inizio;
  montagne_fine[n] = fine;
  if (n > 1 && int64_t{montagne_inizio[n]} - montagne_fine[n - 1] <= montagna_distanza_seguito) {
    tipo = montagna_tipo_seguito;
  }

  // Only the cells that exist are written; the marker count starts at the
  // first cell written.
  const int64_t prima = std::max<int64_t>(indice_di(inizio), 0);
  const int64_t ultima = std::min<int64_t>(
      static_cast<int64_t>(al_intero_vicino(static_cast<double>(fine) / 50.0 - 1.0)),
      ultima_cella(tratti, ultimo_tratto));
  for (int64_t i = prima, conta = 1; i <= ultima; ++i, ++conta) {
    tratto& c = tratti[static_cast<size_t>(i)];
    c.tipo_montagna = bassi_8(tipo);
    if (segni && conta % 4 == 0 && c.tipo == libero) c.tipo = montagna;
  }
}
