// The writers of the three compiled files. Each streams its table through a
// buffer (the plan through one for each series), field after field,
// little-endian, with nothing around the table.
#include <cstring>

#include "model/campi_piano.h"
#include "model/form1.h"
#include "model/formati.h"
#include "model/numeri.h"
#include "model/scrittore.h"

namespace {

// A text is a 16-bit length and its bytes; a longer text keeps the bytes
// that the length can count.
void scrivi_testo(Scrittore& s, const std::string& testo) {
  size_t n = testo.size() < 0xFFFF ? testo.size() : 0xFFFF;
  s.u16(static_cast<uint16_t>(n));
  s.byte(testo.data(), n);
}

// How many fields of the given width go into the buffer's room, at most
// quanti: the buffer makes room first when not one fits, so that it goes to
// the file full.
int32_t campi_nel_posto(Scrittore& s, size_t larghezza, int32_t quanti) {
  if (s.posto() < larghezza) s.fai_posto();
  const size_t entrano = s.posto() / larghezza;
  return entrano < static_cast<size_t>(quanti) ? static_cast<int32_t>(entrano) : quanti;
}

// Lays the computed points' fields one after the other from x and y, one in
// each series. The caller has made room for all of them: the loop holds no
// check, so the fields cost nothing beside the recurrence that waits on each
// step's result.
struct PosaReali {
  uint8_t* x;
  uint8_t* y;
  [[gnu::always_inline]] void operator()(size_t, double vx, double vy) {
    campi_piano::metti_reale(x, vx);
    campi_piano::metti_reale(y, vy);
    x += formati::larghezza_reale;
    y += formati::larghezza_reale;
  }
};

// Lays the points da to a - 1 of a run into x and y. A call of its own, so
// that the last two points stay in registers through the loop, which calls
// nothing: kept in memory across the calls around it, they would be read and
// written back at every point.
[[gnu::noinline]] void posa_blocco(UltimiDue& ultimi, const Tappa& tappa, size_t da, size_t a,
                                   uint8_t* x, uint8_t* y) {
  PosaReali posa{x, y};
  ultimi.posa(tappa, da, a, posa);
}

// Lays the computed points of the plan from its runs, each run in as many
// blocks as both buffers' room makes: points 0 and 1 as integers, then the
// doubles.
void metti_calcolati(const Profilo& piano, Scrittore& sx, Scrittore& sy) {
  const int32_t primi = piano.prossimo() < 2 ? piano.prossimo() : 2;
  for (int32_t k = 0; k < primi; ++k) {
    campi_piano::metti_campo(sx.spazio(formati::larghezza_intero), k, primi_x[k]);
    campi_piano::metti_campo(sy.spazio(formati::larghezza_intero), k, primi_y[k]);
  }
  UltimiDue ultimi;
  int32_t k = 2;
  for (const Tappa& tappa : piano.tappe()) {
    while (k <= tappa.fine) {
      const int32_t n =
          campi_nel_posto(sx, formati::larghezza_reale,
                          campi_nel_posto(sy, formati::larghezza_reale, tappa.fine + 1 - k));
      const size_t byte = formati::larghezza_reale * static_cast<size_t>(n);
      uint8_t* const x = sx.spazio(byte);
      const auto da = static_cast<size_t>(k);
      posa_blocco(ultimi, tappa, da, da + static_cast<size_t>(n), x, sy.spazio(byte));
      k += n;
    }
  }
}

// The empty fields of the points beyond the computed ones.
void metti_vuoti(Scrittore& s, int32_t quanti) {
  while (quanti > 0) {
    const int32_t n = campi_nel_posto(s, formati::larghezza_vuoto, quanti);
    const size_t byte = formati::larghezza_vuoto * static_cast<size_t>(n);
    std::memset(s.spazio(byte), formati::vuoto, byte);
    quanti -= n;
  }
}

void metti_i16(uint8_t* p, int16_t v) { Scrittore::metti_u16(p, static_cast<uint16_t>(v)); }

}  // namespace

// All first coordinates from metre 0 to the last point, then all second ones.
// The length of a series follows from the counts of points alone, so both
// are laid in one walk over the plan's runs, each through a buffer of its
// own at its place in the file.
bool Form1::scrivi_profilo(file_sistema::FileNuovo& file) const {
  const int32_t calcolati = profilo.prossimo();
  const int32_t punti = profilo.ultimo_punto() + 1;
  const uint64_t serie = campi_piano::lunghezza_serie(calcolati, punti);
  file.riserva(2 * serie);
  Scrittore sx(file, 0);
  Scrittore sy(file, serie);
  metti_calcolati(profilo, sx, sy);
  metti_vuoti(sx, punti - calcolati);
  metti_vuoti(sy, punti - calcolati);
  const bool x_scritte = sx.svuota();
  return sy.svuota() && x_scritte;
}

bool Form1::scrivi_stazioni(file_sistema::FileNuovo& file) const {
  Scrittore s(file);
  for (const stazione& r : tabella_stazioni) {
    s.u8(r.tipo);
    s.i32(r.inizio_zona);
    s.i32(r.fine_zona);
    s.i32(r.posizione);
    s.u8(r.dato_4);
    scrivi_testo(s, r.nome);
    s.i16(r.dato_7);
    s.i16(r.dato_8);
    s.i16(r.dato_10);
    s.i16(r.dato_11);
    s.i16(r.dato_12);
    s.u8(r.dato_9);
    s.u8(r.dato_13);
    s.u8(r.dato_6);
    s.u8(r.dato_5);
    s.i32(r.orario);
  }
  return s.svuota();
}

// A long line has tens of thousands of cells, and each is laid in place at
// once rather than field by field.
bool Form1::scrivi_tratti(file_sistema::FileNuovo& file) const {
  namespace campo = formati::campo_tratto;
  Scrittore s(file);
  for (const tratto& c : tratti) {
    uint8_t* p = s.spazio(formati::larghezza_tratto);
    p[campo::tipo] = c.tipo;
    metti_i16(p + campo::valore_1, c.valore_1);
    metti_i16(p + campo::valore_2, c.valore_2);
    metti_i16(p + campo::valore_3, c.valore_3);
    metti_i16(p + campo::valore_4, c.valore_4);
    p[campo::tempo_segnale] = c.tempo_segnale;
    p[campo::codice_avvicinamento] = c.codice_avvicinamento;
    p[campo::tipo_montagna] = c.tipo_montagna;
    p[campo::velocita_limite] = c.velocita_limite;
    p[campo::pendenza] = c.pendenza;
    p[campo::aderenza] = c.aderenza;
  }
  return s.svuota();
}
