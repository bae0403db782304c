#include "model/profilo.h"

#include <cstdlib>

#include "model/memoria_os.h"

void Profilo::Libera::operator()(double* blocco) const { memoria::os::libera_blocco(blocco); }

void Profilo::crea(int32_t ultimo) {
  esiste_ = true;
  ultimo_ = ultimo;
  prossimo_ = 0;
  // One block: the first coordinates, then the second ones.
  const size_t punti = static_cast<size_t>(ultimo) + 1;
  coordinate_.reset();
  coordinate_.reset(static_cast<double*>(memoria::os::riserva_blocco(2 * punti * sizeof(double))));
  if (coordinate_ == nullptr) std::abort();  // as any allocation of the program that fails
  x_ = coordinate_.get();
  y_ = coordinate_.get() + punti;
}

void Profilo::elimina() {
  esiste_ = false;
  ultimo_ = -1;
  prossimo_ = 0;
  coordinate_.reset();
  x_ = nullptr;
  y_ = nullptr;
}

void Profilo::avvia() {
  x_[0] = 0.0;
  y_[0] = 0.0;
  x_[1] = 0.0;
  y_[1] = 1.0;
  prossimo_ = 2;
  annuncia();
}
