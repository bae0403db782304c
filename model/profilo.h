// The ground plan of the line: one point per metre, two coordinates each.
//
// The plan is built strictly in order, and each point follows from the two
// before it and the step of its run (model/passi_piano.h), so the plan is
// kept as the list of its runs: a few thousand on the longest line, where the
// points are a million. The points are laid from the runs only when they are
// needed, by the writer of the compiled line file while it writes them and by
// punti_del_piano() for whoever reads them.
//
// The tag of every element follows from its index and from how far the plan
// has been built: points 0 and 1 are 16-bit integers, the computed points
// doubles, the rest are empty.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/formati.h"
#include "model/passi_piano.h"

class Profilo {
 public:
  using Tag = formati::Tag;

  // Creates the plan anew with the points 0 to ultimo, every element empty.
  // REQUIRES: ultimo >= 0.
  void crea(int32_t ultimo);
  void elimina();
  bool esiste() const { return esiste_; }

  // Sets point 0 to the integers (0, 0) and point 1 to (0, 1); the next point
  // to compute is 2.
  void avvia() { prossimo_ = 2; }

  int32_t ultimo_punto() const { return ultimo_; }
  // The next point to compute (k); 0 before avvia().
  int32_t prossimo() const { return prossimo_; }

  // Lays the points from prossimo() to fine with passo and advances past
  // fine; nothing when fine is below prossimo(). REQUIRES: prossimo() >= 2,
  // fine <= ultimo_punto().
  template <class Passo>
  void estendi(int32_t fine, Passo passo) {
    estendi(passo.tappa(fine));
  }
  void estendi(const Tappa& tappa);

  // The runs laid so far, in order: the first starts at point 2, each one
  // after the one before, and the last ends at prossimo() - 1.
  const std::vector<Tappa>& tappe() const { return tappe_; }

  Tag tag(int32_t k) const {
    if (k >= prossimo_) return formati::vuoto;
    return k < 2 ? formati::intero : formati::reale;
  }

 private:
  bool esiste_ = false;
  int32_t ultimo_ = -1;
  int32_t prossimo_ = 0;
  std::vector<Tappa> tappe_;
};

// Lays the computed points of the plan from its runs, in order from point 0,
// handing each to metti(k, x, y): for whoever needs every point in turn
// (punti_del_piano, the tests). The writer of the line file lays them in
// blocks of its own (model/scrittura.cpp).
template <class Metti>
void percorri_piano(const Profilo& piano, Metti&& metti) {
  const size_t primi = piano.prossimo() < 2 ? static_cast<size_t>(piano.prossimo()) : 2;
  for (size_t k = 0; k < primi; ++k) metti(k, primi_x[k], primi_y[k]);
  UltimiDue ultimi;
  size_t k = 2;
  for (const Tappa& tappa : piano.tappe()) {
    const size_t fine = static_cast<size_t>(tappa.fine) + 1;
    ultimi.posa(tappa, k, fine, metti);
    k = fine;
  }
}

// The computed points of a plan, laid in memory: for the tools that draw or
// decode the plan, and for the tests.
struct PuntiPiano {
  std::vector<double> x;
  std::vector<double> y;
};
PuntiPiano punti_del_piano(const Profilo& piano);
