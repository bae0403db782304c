// Puts the three chainage definitions of records 81, 82 and 83 into the order
// the simulator reads them in.
#include <array>
#include <utility>

#include "model/form1.h"

namespace {

struct Progressiva {
  int32_t inizio = 0;     // position along the line where it applies
  int32_t valore = 0;     // the chainage there, metres
  int32_t direzione = 0;  // 1: the chainage falls as the train advances
};

Progressiva da_record(const stazione& r) { return {r.inizio_zona, r.fine_zona, r.posizione}; }

}  // namespace

void Form1::progressive_ordina() {
  const Progressiva tre = da_record(tabella_stazioni[record_progressiva_tre]);
  const Progressiva due = da_record(tabella_stazioni[record_progressiva_due]);
  const Progressiva uno = da_record(tabella_stazioni[record_progressiva_uno]);
  std::array<Progressiva, 3> ordine{};  // all cleared unless a rule below applies

  if (int64_t{tre.inizio} + due.inizio + uno.inizio == 0) {
    // Definitions that all start at 0: the first one with a chainage leads.
    if (uno.valore > 0) {
      ordine = {uno, due, tre};
    } else if (due.valore > 0) {
      ordine = {due, tre, uno};
    } else if (tre.valore > 0) {
      ordine = {tre, due, uno};
    }
  } else {
    // Greatest start first; on equal starts below it "uno" before "due"
    // before "tre". Two definitions sharing the greatest start fit no order.
    // A three-element insertion sort: stable, and far smaller in the package
    // program than the library's.
    std::array<Progressiva, 3> per_inizio = {uno, due, tre};
    for (size_t i = 1; i < per_inizio.size(); ++i) {
      for (size_t k = i; k > 0 && per_inizio[k - 1].inizio < per_inizio[k].inizio; --k) {
        std::swap(per_inizio[k - 1], per_inizio[k]);
      }
    }
    if (per_inizio[0].inizio != per_inizio[1].inizio) ordine = per_inizio;
  }

  const int record[] = {record_progressiva_tre, record_progressiva_due, record_progressiva_uno};
  for (int i = 0; i < 3; ++i) {
    Progressiva p = ordine[static_cast<size_t>(i)];
    // A falling chainage is shifted by 100 m; the sum keeps its low 32 bits.
    if (p.direzione == 1) {
      p.valore = static_cast<int32_t>(static_cast<uint32_t>(p.valore) + 100u);
    }
    stazione& r = tabella_stazioni[record[i]];
    r.inizio_zona = p.inizio;
    r.fine_zona = p.valore;
    r.posizione = p.direzione;
  }
}
