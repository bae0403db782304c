#include "model/profilo.h"

#include <cstdlib>

#include "model/memoria_os.h"

void Profilo::crea(int32_t ultimo) {
  elimina();
  esiste_ = true;
  ultimo_ = ultimo;
  // One block: the first coordinates, then the second ones. Its pages are
  // backed only where points are laid.
  const size_t punti = static_cast<size_t>(ultimo) + 1;
  coordinate_.reset(static_cast<double*>(memoria::os::riserva_blocco(2 * punti * sizeof(double))));
  if (coordinate_ == nullptr) std::abort();  // as any allocation of the program that fails
  x_ = coordinate_.get();
  y_ = coordinate_.get() + punti;
}

void Profilo::elimina() {
  esiste_ = false;
  rinviati_ = false;
  ultimo_ = -1;
  prossimo_ = 0;
  coordinate_.reset();
  tappe_.reset();
  tappe_posate_ = 0;
  x_ = nullptr;
  y_ = nullptr;
}

void Profilo::avvia() {
  const int32_t punti = ultimo_ + 1;
  if (osservatore_ != nullptr && osservatore_->segue_le_tappe(punti)) {
    // Each run lays at least one point from point 2 on. The runs are not
    // cleared: only those laid are read, and only their pages are backed.
    tappe_.reset(new Tappa[static_cast<size_t>(punti)]);
    rinviati_ = rimanda_;
  }
  if (!rinviati_) posa_i_primi();
  prossimo_ = 2;
  annuncia();
}

void Profilo::posa_i_primi() {
  x_[0] = primi_x[0];
  y_[0] = primi_y[0];
  x_[1] = primi_x[1];
  y_[1] = primi_y[1];
}

void Profilo::estendi(const Tappa& tappa) {
  if (tappa.fine < prossimo_) return;
  if (tappe_ != nullptr) tappe_[tappe_posate_++] = tappa;
  if (!rinviati_) posa(tappa);
  prossimo_ = tappa.fine + 1;
  annuncia();
}

void Profilo::posa(const Tappa& tappa) {
  const size_t k = static_cast<size_t>(prossimo_);
  UltimiDue ultimi{x_[k - 2], y_[k - 2], x_[k - 1], y_[k - 1]};
  ultimi.posa(tappa, k, static_cast<size_t>(tappa.fine) + 1, [this](size_t i, double x, double y) {
    x_[i] = x;
    y_[i] = y;
  });
}

// The runs are laid again from point 2, as they were first laid; nobody is
// told of them a second time.
void Profilo::posa_i_punti() {
  if (!rinviati_) return;
  rinviati_ = false;
  Osservatore* osservatore = osservatore_;
  osservatore_ = nullptr;
  posa_i_primi();
  prossimo_ = 2;
  for (size_t t = 0; t < tappe_posate_; ++t) {
    posa(tappe_[t]);
    prossimo_ = tappe_[t].fine + 1;
  }
  osservatore_ = osservatore;
}
