// The ground plan of the line: one point per metre, two coordinates each.
//
// The plan is built strictly in order, so the tag of every element follows
// from its index and from how far the plan has been built: points 0 and 1 are
// 16-bit integers, the computed points doubles, the rest are empty. The
// coordinates are kept as plain doubles; those of points not yet computed are
// never read, so the arrays are not cleared when the plan is created.
//
// An observer that writes the plan out may take it by its runs instead
// (model/passi_piano.h): the plan then also keeps the list of its runs, and,
// when its points are put off, lays them in memory only if asked.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "model/memoria_os.h"
#include "model/passi_piano.h"

class Profilo {
 public:
  // Type codes of a tagged value in the compiled line file.
  enum Tag : uint16_t { vuoto = 0, intero = 2, reale = 5 };

  // Told of the points as they become final, so that another thread may read
  // them while the plan is still being built (the compiled line file is
  // written that way). A final point is never written again.
  class Osservatore {
   public:
    // The plan of punti points starts: true when the observer takes it by
    // its runs (tappe()).
    virtual bool segue_le_tappe(int32_t punti) = 0;
    // Points 0 to n - 1 are final; of a plan followed by its runs, the runs
    // that lay them are in tappe().
    virtual void pronti(int32_t n) = 0;

   protected:
    ~Osservatore() = default;
  };
  // Tells o of every point from now on (nullptr: nobody). REQUIRES: the plan
  // is neither created anew nor freed while it is observed.
  void osserva(Osservatore* o) { osservatore_ = o; }

  // Creates the plan anew with the points 0 to ultimo, every element empty.
  // REQUIRES: ultimo >= 0.
  void crea(int32_t ultimo);
  void elimina();
  bool esiste() const { return esiste_; }

  // Sets point 0 to the integers (0, 0) and point 1 to (0, 1); the next point
  // to compute is 2.
  void avvia();

  // From the next plan on, a plan that its observer follows by its runs lays
  // no points in memory until posa_i_punti(): for a program that writes the
  // plan out and never reads it. A plan that nobody follows is laid as ever.
  void rimanda_i_punti(bool si) { rimanda_ = si; }
  // Whether the points computed so far are in memory (x(), y(), xs(), ys()).
  bool punti_posati() const { return !rinviati_; }
  // Lays in memory the points that were put off, from the runs.
  void posa_i_punti();

  // The runs laid so far, in order, while an observer follows the plan by
  // its runs: the first starts at point 2, each one after the one before.
  const Tappa* tappe() const { return tappe_.get(); }

  int32_t ultimo_punto() const { return ultimo_; }
  // The next point to compute (k); 0 before avvia().
  int32_t prossimo() const { return prossimo_; }

  // Stores point prossimo() and advances. REQUIRES: prossimo() <= ultimo_punto(),
  // no observer follows the plan by its runs.
  void aggiungi(double x, double y) {
    x_[static_cast<size_t>(prossimo_)] = x;
    y_[static_cast<size_t>(prossimo_)] = y;
    ++prossimo_;
    annuncia();
  }

  // REQUIRES: k < prossimo(), punti_posati().
  double x(int32_t k) const { return x_[static_cast<size_t>(k)]; }
  double y(int32_t k) const { return y_[static_cast<size_t>(k)]; }
  // The first and the second coordinates of points 0 to prossimo() - 1, once
  // laid (punti_posati()).
  const double* xs() const { return x_; }
  const double* ys() const { return y_; }

  // Computes the points from prossimo() to fine and advances past fine;
  // nothing when fine is below prossimo(). Each point comes from the two
  // before it: passo(x2, y2, x1, y1, x, y) sets (x, y) from the point before
  // the last, (x2, y2), and the last, (x1, y1), which are carried along
  // rather than read back. REQUIRES: prossimo() >= 2, fine <= ultimo_punto().
  // The run is told to the observer once it is laid.
  template <class Passo>
  void estendi(int32_t fine, Passo passo) {
    estendi(passo.tappa(fine));
  }
  void estendi(const Tappa& tappa);

  Tag tag(int32_t k) const {
    if (k >= prossimo_) return vuoto;
    return k < 2 ? intero : reale;
  }

 private:
  void annuncia() {
    if (osservatore_ != nullptr) osservatore_->pronti(prossimo_);
  }
  // Lays the points of tappa from prossimo() on; prossimo() stays.
  void posa(const Tappa& tappa);
  // Points 0 and 1, (0, 0) and (0, 1).
  void posa_i_primi();

  bool esiste_ = false;
  bool rimanda_ = false;
  bool rinviati_ = false;  // this plan's points are put off
  int32_t ultimo_ = -1;
  int32_t prossimo_ = 0;
  std::unique_ptr<double[], memoria::os::LiberaBlocco> coordinate_;
  std::unique_ptr<Tappa[]> tappe_;  // while an observer follows the runs
  size_t tappe_posate_ = 0;
  double* x_ = nullptr;
  double* y_ = nullptr;
  Osservatore* osservatore_ = nullptr;
};
