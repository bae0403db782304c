// The track cell checks: one ascending pass over the cells that adds the
// abatement points the approach to every slowdown needs.
//   rule A  in front of each signal up to 1000 m before a warning point;
//   rule B  250 to 350, 550 to 650 and 900 to 1000 m before a slowdown's start;
//   rule C  every 400 m inside a slowdown slower than 110 km/h;
//   rule D  in front of the first signal up to 600 m after the slowdown's end.
// Where no cell is free the pass records 11, 12 or 13 and goes on.
#include "model/celle.h"
#include "model/form1.h"

namespace {

constexpr int16_t velocita_abbattimento = 180;
// Slowdowns below this speed get abatements inside them.
constexpr int16_t velocita_lenta = 110;
constexpr int64_t passo_celle = 8;

class Controlli {
 public:
  explicit Controlli(Form1& form)
      : form_(form), ultima_(ultima_cella(form.tratti, form.ultimo_tratto)) {}

  void esegui() {
    for (int64_t i = 1; i <= ultima_ - 2; ++i) {
      const tratto& c = t(i);
      if (c.tipo == avviso_rallentamento) {
        regola_a(i);
      } else if (c.tipo == inizio_rallentamento) {
        regola_b(i);
        int64_t e = 0;
        const bool trovata = c.valore_1 < velocita_lenta ? regola_c(i, e) : cerca_fine(i, e);
        if (trovata) regola_d(e);
      }
    }
  }

 private:
  tratto& t(int64_t i) { return form_.tratti[static_cast<size_t>(i)]; }
  bool libera(int64_t i) { return ::libera(t(i)); }

  void piazza(int64_t i) {
    t(i).tipo = abbattimento;
    t(i).valore_1 = velocita_abbattimento;
  }

  void abbassa(int64_t i) { t(i).valore_1 = form_.minimo(velocita_abbattimento, t(i).valore_1); }

  void errore(Errore numero, int64_t indice) {
    form_.codice_errore = numero_di(numero);
    form_.valore_errato = static_cast<int32_t>(indice * 50);
    form_.luogo_errore = {Sorgente::controlli, {}};
  }

  // Each signal up to 20 cells before the warning point in cell i, from cell 3
  // up, gets an abatement of at most 180 in one of its two front cells: a free
  // cell before an existing abatement, the nearer before the farther.
  void regola_a(int64_t i) {
    for (int64_t k = 1; k <= 20 && i - k >= 3; ++k) {
      const int64_t s = i - k;
      if (t(s).tipo != segnale) continue;
      if (libera(s - 1)) {
        piazza(s - 1);
      } else if (libera(s - 2)) {
        piazza(s - 2);
      } else if (t(s - 1).tipo == abbattimento) {
        abbassa(s - 1);
      } else if (t(s - 2).tipo == abbattimento) {
        abbassa(s - 2);
      } else {
        errore(Errore::nessuna_cella_davanti_al_segnale, s);
      }
    }
  }

  // Three abatements before the slowdown's start in cell i, each in the first
  // free cell of its group; an existing abatement counts as taken here.
  void regola_b(int64_t i) {
    static constexpr int64_t primo_del_gruppo[] = {5, 11, 18};
    for (int64_t primo : primo_del_gruppo) {
      const int64_t limite = primo + 2;
      if (i <= limite) continue;
      int64_t d = primo;
      while (d <= limite && !libera(i - d)) ++d;
      if (d <= limite) {
        piazza(i - d);
      } else {
        errore(Errore::nessuna_cella_prima_del_rallentamento, i);
      }
    }
  }

  // Walks from the slow slowdown's start in cell i to its end, placing an
  // abatement every 8 cells; a mark moved a cell back or forward restarts the
  // count from where it went. On success e is the end cell. A walk that
  // reaches the last cell without an end records 13 at the start.
  bool regola_c(int64_t i, int64_t& e) {
    int64_t m = i;
    int64_t conta = 0;
    for (;;) {
      if (m >= ultima_) {
        errore(Errore::nessuna_cella_nel_rallentamento, i);
        return false;
      }
      ++m;
      ++conta;
      if (conta == passo_celle) {
        if (libera(m)) {
          piazza(m);
          conta = 0;
        } else if (libera(m - 1)) {
          piazza(m - 1);
          conta = 1;
        } else if (m + 1 <= ultima_ && libera(m + 1)) {
          piazza(m + 1);
          conta = -1;
        } else {
          // The count passes 8 and no further mark is placed in this slowdown.
          errore(Errore::nessuna_cella_nel_rallentamento, m);
        }
      }
      if (t(m).tipo == fine_rallentamento) {
        e = m;
        return true;
      }
    }
  }

  // The end of a fast slowdown starting in cell i: the first end cell after
  // it, found without placing anything.
  bool cerca_fine(int64_t i, int64_t& e) {
    for (int64_t m = i + 1; m <= ultima_; ++m) {
      if (t(m).tipo == fine_rallentamento) {
        e = m;
        return true;
      }
    }
    errore(Errore::nessuna_cella_nel_rallentamento, i);
    return false;
  }

  // The first signal within 12 cells from the end cell e gets an abatement in
  // one of the two cells in front of it.
  void regola_d(int64_t e) {
    const int64_t fino = std::min(e + 12, ultima_);
    for (int64_t q = e; q <= fino; ++q) {
      if (t(q).tipo != segnale) continue;
      if (libera(q - 1)) {
        piazza(q - 1);
      } else if (libera(q - 2)) {
        piazza(q - 2);
      } else {
        errore(Errore::nessuna_cella_nel_rallentamento, e);
      }
      return;
    }
  }

  Form1& form_;
  const int64_t ultima_;
};

}  // namespace

void Form1::controlla_tratti() { Controlli(*this).esegui(); }
