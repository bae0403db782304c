#include "model/profilo.h"

#include "model/memoria_os.h"

void Profilo::crea(int32_t ultimo) {
  esiste_ = true;
  ultimo_ = ultimo;
  prossimo_ = 0;
  // One block: the first coordinates, then the second ones.
  const size_t punti = static_cast<size_t>(ultimo) + 1;
  coordinate_.reset();
  coordinate_ = std::make_unique_for_overwrite<double[]>(2 * punti);
  memoria::os::chiedi_pagine_grandi(coordinate_.get(), 2 * punti * sizeof(double));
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
}
