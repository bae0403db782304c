#include "model/piano_in_scrittura.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "model/campi_piano.h"
#include "model/memoria_os.h"
#include "model/scrittore.h"

namespace {

// A block of fields per series goes out in one write; the ring holds a few,
// so that the posing thread goes on while the writer is held up by the
// system.
constexpr int32_t punti_per_blocco = 65536;
constexpr int32_t blocchi_in_giro = 8;
constexpr size_t byte_per_serie = size_t{punti_per_blocco} * campi_piano::larghezza_reale;
constexpr size_t byte_del_giro = 2 * byte_per_serie * blocchi_in_giro;

}  // namespace

PianoInScrittura::PianoInScrittura(const Profilo& profilo, std::string percorso,
                                   int32_t punti_minimi)
    : profilo_(profilo), percorso_(std::move(percorso)), punti_minimi_(punti_minimi) {
  // Both threads start now and wait for the plan: a new thread may take a
  // while to run.
  if (!attesa_scrittura_.pronta() || !attesa_posa_.pronta()) return;
  avviato_ = scrittura_.avvia(&PianoInScrittura::avvia_scrittura, this) &&
             posa_.avvia(&PianoInScrittura::avvia_posa, this);
}

PianoInScrittura::~PianoInScrittura() { abbandona(); }

void PianoInScrittura::abbandona() {
  if (!finito_.load()) completo(-1);
  scrittura_.attendi();
  posa_.attendi();
  file_.abbandona();
}

void PianoInScrittura::avvia_scrittura(void* piano) {
  static_cast<PianoInScrittura*>(piano)->scrivi();
}

void PianoInScrittura::avvia_posa(void* piano) { static_cast<PianoInScrittura*>(piano)->posa(); }

// A plan shorter than punti_minimi_ is left to the usual writer: it takes
// less time to write than a thread to start writing it.
bool PianoInScrittura::segue_le_tappe(int32_t punti) {
  punti_ = punti;
  segue_ = avviato_ && punti >= punti_minimi_ && punti >= 4;
  return segue_;
}

// The first call comes from Profilo::avvia(): the plan has started, and
// what segue_le_tappe() settled is for the two threads to read.
void PianoInScrittura::pronti(int32_t n) {
  if (!avviato_) return;
  pronti_.store(n);
  if (!iniziato_.load()) {
    iniziato_.store(true);
    attesa_posa_.avvisa();
    attesa_scrittura_.avvisa();
  }
  if (n >= soglia_.load()) attesa_posa_.avvisa();
}

void PianoInScrittura::completo(int32_t calcolati) {
  calcolati_ = calcolati;
  finito_.store(true);
  attesa_posa_.avvisa();
  attesa_scrittura_.avvisa();
}

bool PianoInScrittura::attendi() {
  scrittura_.attendi();
  posa_.attendi();
  return riuscito_;
}

uint8_t* PianoInScrittura::blocco(int32_t da) const {
  const size_t posto = static_cast<size_t>(da / punti_per_blocco % blocchi_in_giro);
  return giro_.get() + 2 * posto * byte_per_serie;
}

bool PianoInScrittura::aspetta_inizio(Attesa& attesa) {
  attesa.finche([this] { return iniziato_.load() || finito_.load(); });
  return segue_;
}

// Each count is read once more after the wait: it may have grown between
// its reading and that of the end.
int32_t PianoInScrittura::aspetta_tappe(int32_t almeno) {
  soglia_.store(almeno);
  attesa_posa_.finche([&] { return pronti_.load() >= almeno || finito_.load(); });
  return pronti_.load();
}

int32_t PianoInScrittura::aspetta_posati(int32_t almeno) {
  attesa_scrittura_.finche([&] { return posati_.load() >= almeno || posa_finita_.load(); });
  return posati_.load();
}

// The points of a line read to its end go into the ring a block at a time;
// a block's place is taken again once the writer has written it out.
void PianoInScrittura::posa() {
  if (!aspetta_inizio(attesa_posa_)) return;
  giro_.reset(static_cast<uint8_t*>(memoria::os::riserva_blocco(byte_del_giro)));
  if (giro_ == nullptr) std::abort();  // as any allocation of the program that fails
  const int32_t attesi = punti_ - 2;
  for (int32_t da = 0; da < attesi && !fermo();) {
    const int32_t a = std::min(attesi, da + punti_per_blocco);
    const int32_t libero_da = da - (blocchi_in_giro - 1) * punti_per_blocco;
    soglia_.store(punti_ + 1);  // new runs do not wake it while it waits for room
    attesa_posa_.finche([&] { return scritti_.load() >= libero_da || scrittura_finita_.load(); });
    if (scrittura_finita_.load() || !posa_blocco(da, a)) break;
    posati_.store(a);
    attesa_scrittura_.avvisa();
    da = a;
  }
  aspetta_tappe(punti_ + 1);  // no plan has that many points: waits for its end
  posa_finita_.store(true);
  attesa_scrittura_.avvisa();
}

bool PianoInScrittura::posa_blocco(int32_t da, int32_t a) {
  uint8_t* px = blocco(da);
  uint8_t* py = px + byte_per_serie;
  int32_t k = da;
  if (k == 0) {
    // Points 0 and 1, integers, laid as the usual writer lays them.
    campi_piano::metti_calcolati(px, primi_x, 0, 2);
    campi_piano::metti_calcolati(py, primi_y, 0, 2);
    px += 2 * campi_piano::larghezza_intero;
    py += 2 * campi_piano::larghezza_intero;
    k = 2;  // a block holds more than two points
  }
  // Each field at its place from the block's first real, so that the
  // stores need no pointer carried through memory.
  const size_t primo = static_cast<size_t>(k);
  auto metti = [px, py, primo](size_t i, double x, double y) {
    constexpr uint8_t codice_reale[2] = {Profilo::reale, 0};
    uint8_t* const fx = px + (i - primo) * campi_piano::larghezza_reale;
    uint8_t* const fy = py + (i - primo) * campi_piano::larghezza_reale;
    std::memcpy(fx, codice_reale, 2);
    Scrittore::metti_f64(fx + 2, x);
    std::memcpy(fy, codice_reale, 2);
    Scrittore::metti_f64(fy + 2, y);
  };
  const Tappa* tappe = profilo_.tappe();
  while (k < a) {
    const int32_t fino = std::min(a, aspetta_tappe(k + 1));
    if (fino <= k) return false;  // the plan ended before point a
    while (k < fino) {
      while (tappe[tappa_].fine < k) ++tappa_;
      const int32_t fine = std::min(fino, tappe[tappa_].fine + 1);
      ultimi_.posa(tappe[tappa_], static_cast<size_t>(k), static_cast<size_t>(fine), metti);
      k = fine;
    }
  }
  return true;
}

// Each block goes to its place in both series as soon as it is laid.
void PianoInScrittura::scrivi() {
  const bool segue = aspetta_inizio(attesa_scrittura_);
  const int32_t attesi = punti_ - 2;
  int32_t fatti = 0;
  uint64_t inizio_seconda = 0;
  if (segue && file_.apri(percorso_)) {
    inizio_seconda = campi_piano::lunghezza_serie(attesi, punti_);
    file_.riserva(2 * inizio_seconda);
    // A plan that ends otherwise stops the posing thread, and so this loop.
    while (fatti < attesi) {
      const int32_t a = std::min(attesi, fatti + punti_per_blocco);
      if (aspetta_posati(a) < a) break;  // the plan ended before point a
      const uint64_t dove = campi_piano::posizione(fatti, attesi);
      const size_t byte = campi_piano::posizione(a, attesi) - dove;
      const uint8_t* x = blocco(fatti);
      if (!file_.scrivi_a(dove, x, byte) ||
          !file_.scrivi_a(inizio_seconda + dove, x + byte_per_serie, byte)) {
        break;
      }
      fatti = a;
      scritti_.store(a);
      attesa_posa_.avvisa();
    }
  }
  scrittura_finita_.store(true);
  attesa_posa_.avvisa();
  if (!segue || fatti != attesi) return;
  aspetta_posati(attesi + 1);  // the posing thread ends with the plan
  if (calcolati_ != attesi) return;
  // The last two points are empty: their code alone.
  constexpr uint8_t vuoti[2 * campi_piano::larghezza_vuoto] = {Profilo::vuoto, 0, Profilo::vuoto,
                                                               0};
  const uint64_t dove = campi_piano::posizione(attesi, attesi);
  riuscito_ = file_.scrivi_a(dove, vuoti, sizeof vuoti) &&
              file_.scrivi_a(inizio_seconda + dove, vuoti, sizeof vuoti);
}
