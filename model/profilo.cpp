#include "model/profilo.h"

#include <algorithm>

void Profilo::crea(int32_t ultimo) {
  elimina();
  esiste_ = true;
  ultimo_ = ultimo;
}

void Profilo::elimina() {
  esiste_ = false;
  ultimo_ = -1;
  prossimo_ = 0;
  tappe_.clear();
}

void Profilo::estendi(const Tappa& tappa) {
  if (tappa.fine < prossimo_) return;
  tappe_.push_back(tappa);
  prossimo_ = tappa.fine + 1;
}

int32_t CamminoPiano::avanti(double* x, double* y, int32_t quanti) {
  int32_t n = 0;
  // Points 0 and 1 are fixed; the others follow from the runs.
  for (; n < quanti && prossimo_ < 2 && prossimo_ < piano_.prossimo(); ++n, ++prossimo_) {
    x[n] = primi_x[prossimo_];
    y[n] = primi_y[prossimo_];
  }
  const std::vector<Tappa>& tappe = piano_.tappe();
  while (n < quanti && tappa_ < tappe.size()) {
    const Tappa& tappa = tappe[tappa_];
    const int32_t da = prossimo_;
    const int32_t a = std::min(tappa.fine + 1, da + (quanti - n));
    // Point k goes to place k - scarto of x and y.
    const size_t scarto = static_cast<size_t>(da - n);
    ultimi_.posa(tappa, static_cast<size_t>(da), static_cast<size_t>(a),
                 [x, y, scarto](size_t k, double xk, double yk) {
                   x[k - scarto] = xk;
                   y[k - scarto] = yk;
                 });
    n += a - da;
    prossimo_ = a;
    if (prossimo_ > tappa.fine) ++tappa_;
  }
  return n;
}

PuntiPiano punti_del_piano(const Profilo& piano) {
  PuntiPiano punti;
  const size_t n = static_cast<size_t>(piano.prossimo());
  punti.x.resize(n);
  punti.y.resize(n);
  CamminoPiano cammino(piano);
  cammino.avanti(punti.x.data(), punti.y.data(), piano.prossimo());
  return punti;
}
