// The ground plan of the line: one point per metre, two coordinates each.
//
// The plan is built strictly in order, so the tag of every element follows
// from its index and from how far the plan has been built: points 0 and 1 are
// 16-bit integers, the computed points are doubles, the rest are empty. The
// coordinates are kept as plain doubles; those of points not yet computed are
// never read, so the arrays are not cleared when the plan is created.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>

class Profilo {
 public:
  // Type codes of a tagged value in the compiled line file.
  enum Tag : uint16_t { vuoto = 0, intero = 2, reale = 5 };

  // Told of the points as they become final, so that another thread may read
  // them while the plan is still being built (the compiled line file is
  // written that way). A final point is never written again.
  class Osservatore {
   public:
    // Points 0 to n - 1 are final.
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

  int32_t ultimo_punto() const { return ultimo_; }
  // The next point to compute (k); 0 before avvia().
  int32_t prossimo() const { return prossimo_; }

  // Stores point prossimo() and advances. REQUIRES: prossimo() <= ultimo_punto().
  void aggiungi(double x, double y) {
    x_[static_cast<size_t>(prossimo_)] = x;
    y_[static_cast<size_t>(prossimo_)] = y;
    ++prossimo_;
    annuncia();
  }

  // REQUIRES: k < prossimo().
  double x(int32_t k) const { return x_[static_cast<size_t>(k)]; }
  double y(int32_t k) const { return y_[static_cast<size_t>(k)]; }
  // The first and the second coordinates of points 0 to prossimo() - 1.
  const double* xs() const { return x_; }
  const double* ys() const { return y_; }

  // Computes the points from prossimo() to fine and advances past fine;
  // nothing when fine is below prossimo(). Each point comes from the two
  // before it: passo(x2, y2, x1, y1, x, y) sets (x, y) from the point before
  // the last, (x2, y2), and the last, (x1, y1), which are carried along
  // rather than read back. REQUIRES: prossimo() >= 2, fine <= ultimo_punto().
  // A long run is announced a block at a time, so that an observer can
  // follow it.
  template <class Passo>
  void estendi(int32_t fine, Passo passo) {
    if (fine < prossimo_) return;
    size_t k = static_cast<size_t>(prossimo_);
    double x2 = x_[k - 2], y2 = y_[k - 2], x1 = x_[k - 1], y1 = y_[k - 1];
    while (k <= static_cast<size_t>(fine)) {
      const size_t fine_blocco = std::min(static_cast<size_t>(fine) + 1, k + punti_per_annuncio);
      for (; k < fine_blocco; ++k) {
        double x, y;
        passo(x2, y2, x1, y1, x, y);
        x_[k] = x;
        y_[k] = y;
        x2 = x1;
        y2 = y1;
        x1 = x;
        y1 = y;
      }
      prossimo_ = static_cast<int32_t>(k);
      annuncia();
    }
  }

  Tag tag(int32_t k) const {
    if (k >= prossimo_) return vuoto;
    return k < 2 ? intero : reale;
  }

 private:
  static constexpr size_t punti_per_annuncio = 8192;

  void annuncia() {
    if (osservatore_ != nullptr) osservatore_->pronti(prossimo_);
  }

  bool esiste_ = false;
  int32_t ultimo_ = -1;
  int32_t prossimo_ = 0;
  struct Libera {
    void operator()(double* blocco) const;
  };
  std::unique_ptr<double[], Libera> coordinate_;
  double* x_ = nullptr;
  double* y_ = nullptr;
  Osservatore* osservatore_ = nullptr;
};
