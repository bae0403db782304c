#include "model/piano_in_scrittura.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "model/campi_piano.h"
#include "model/memoria_os.h"

namespace {

constexpr size_t byte_per_blocco = size_t{512} << 10;
constexpr int32_t punti_per_blocco =
    static_cast<int32_t>(byte_per_blocco / campi_piano::larghezza_reale);

}  // namespace

PianoInScrittura::PianoInScrittura(const Profilo& profilo, std::string percorso,
                                   int32_t punti_minimi)
    : profilo_(profilo), percorso_(std::move(percorso)), punti_minimi_(punti_minimi) {
  // Both threads start now and wait for the plan: a new thread may take a
  // while to run, and the memory is to be ready from the first point on.
  if (!attesa_.pronta() || !inizio_.pronta()) return;
  avviato_ = filo_.avvia(&PianoInScrittura::avvia_lavoro, this);
  if (avviato_ && memoria::os::prepara_qualcosa()) {
    preparatore_.avvia(&PianoInScrittura::avvia_preparazione, this);
  }
}

PianoInScrittura::~PianoInScrittura() { abbandona(); }

void PianoInScrittura::abbandona() {
  if (!finito_.load()) completo(-1);
  filo_.attendi();
  preparatore_.attendi();
  file_.abbandona();
}

void PianoInScrittura::avvia_lavoro(void* piano) {
  static_cast<PianoInScrittura*>(piano)->lavora();
}

void PianoInScrittura::avvia_preparazione(void* piano) {
  PianoInScrittura* p = static_cast<PianoInScrittura*>(piano);
  p->inizio_.finche([p] { return p->iniziato_.load() || p->finito_.load(); });
  if (p->da_scrivere()) p->prepara_memoria();
}

// The first call comes from avvia(): the plan has started, and its size is
// known to the two threads.
void PianoInScrittura::pronti(int32_t n) {
  if (!avviato_) return;
  pronti_.store(n);
  if (!iniziato_.load()) {
    iniziato_.store(true);
    inizio_.avvisa();
    attesa_.avvisa();
  }
  // The writer is woken only when it waits for these points; at the end it
  // waits for the plan's end alone, which completo() tells it.
  if (n >= soglia_.load()) attesa_.avvisa();
}

// A plan shorter than punti_minimi_ is left to the usual writer: it takes
// less time to write than a thread to start writing it.
bool PianoInScrittura::da_scrivere() const {
  return iniziato_.load() && profilo_.ultimo_punto() + 1 >= punti_minimi_;
}

void PianoInScrittura::completo(int32_t calcolati) {
  calcolati_ = calcolati;
  finito_.store(true);
  attesa_.avvisa();
  inizio_.avvisa();
}

bool PianoInScrittura::attendi() {
  filo_.attendi();
  return riuscito_;
}

int32_t PianoInScrittura::aspetta(int32_t almeno) {
  soglia_.store(almeno);
  int32_t n = 0;
  attesa_.finche([&] {
    n = pronti_.load();
    return n >= almeno || finito_.load();
  });
  return n;
}

void PianoInScrittura::lavora() {
  attesa_.finche([this] { return iniziato_.load() || finito_.load(); });
  if (!da_scrivere()) return;
  buffer_.reset(new uint8_t[byte_per_blocco]);
  const int32_t punti = profilo_.ultimo_punto() + 1;
  const int32_t attesi = punti - 2;  // a line read to its end
  if (attesi < 2 || !file_.apri(percorso_)) return;
  const uint64_t inizio_seconda = campi_piano::lunghezza_serie(attesi, punti);
  file_.riserva(2 * inizio_seconda);

  // Whatever points are final go out at once, a block at most: waiting for
  // a whole block would cost, each time the writer catches up with the
  // reader, the time the system takes to wake it, which here is often more
  // than a block takes to read.
  int32_t fatti = 0;
  while (fatti < attesi) {
    const int32_t fino = std::min(aspetta(fatti + 1), attesi);
    if (fino <= fatti) break;  // the plan ended before the expected point
    const int32_t a = std::min(fino, fatti + punti_per_blocco);
    if (!scrivi_punti(fatti, a, attesi, inizio_seconda)) return;
    fatti = a;
  }
  aspetta(punti + 1);  // no plan has that many points: waits for its end
  if (calcolati_ != attesi || fatti != attesi) return;
  riuscito_ = scrivi_vuoti(attesi, punti, attesi, inizio_seconda);
}

// The plan's memory is backed ahead of the reader, which then lays points
// without stopping at each new page.
void PianoInScrittura::prepara_memoria() {
  constexpr size_t passo = (size_t{2} << 20) / sizeof(double);
  const size_t tutti = static_cast<size_t>(profilo_.ultimo_punto()) + 1;
  for (size_t k = 0; k < tutti; k += passo) {
    const size_t n = std::min(passo, tutti - k);
    memoria::os::prepara(profilo_.xs() + k, n * sizeof(double));
    memoria::os::prepara(profilo_.ys() + k, n * sizeof(double));
  }
}

bool PianoInScrittura::scrivi_punti(int32_t da, int32_t a, int32_t calcolati,
                                    uint64_t inizio_seconda) {
  const uint64_t dove = campi_piano::posizione(da, calcolati);
  const size_t byte = campi_piano::posizione(a, calcolati) - dove;
  campi_piano::metti_calcolati(buffer_.get(), profilo_.xs(), da, a);
  if (!file_.scrivi_a(dove, buffer_.get(), byte)) return false;
  campi_piano::metti_calcolati(buffer_.get(), profilo_.ys(), da, a);
  return file_.scrivi_a(inizio_seconda + dove, buffer_.get(), byte);
}

bool PianoInScrittura::scrivi_vuoti(int32_t da, int32_t punti, int32_t calcolati,
                                    uint64_t inizio_seconda) {
  const uint64_t dove = campi_piano::posizione(da, calcolati);
  const size_t byte = campi_piano::lunghezza_serie(calcolati, punti) - dove;
  if (byte > byte_per_blocco) return false;
  std::memset(buffer_.get(), Profilo::vuoto, byte);
  return file_.scrivi_a(dove, buffer_.get(), byte) &&
         file_.scrivi_a(inizio_seconda + dove, buffer_.get(), byte);
}
