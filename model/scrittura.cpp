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
// quanti: the buffer is written out first when not one fits, so that it goes
// to the file full.
int32_t campi_nel_posto(Scrittore& s, size_t larghezza, int32_t quanti) {
  if (s.posto() < larghezza) s.svuota();
  const size_t entrano = s.posto() / larghezza;
  return entrano < static_cast<size_t>(quanti) ? static_cast<int32_t>(entrano) : quanti;
}

// Lays each computed point's two fields, one in the buffer of each series.
// Kept inline in the walk even when building for size: there it costs
// nothing beside the recurrence, while a call for each point of a million
// would cost more than the recurrence itself.
struct PosaCampi {
  Scrittore& sx;
  Scrittore& sy;
  [[gnu::always_inline]] void operator()(size_t k, double x, double y) const {
    const int32_t punto = static_cast<int32_t>(k);
    const size_t larghezza = campi_piano::larghezza(punto);
    campi_piano::metti_campo(sx.spazio(larghezza), punto, x);
    campi_piano::metti_campo(sy.spazio(larghezza), punto, y);
  }
};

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
  percorri_piano(profilo, PosaCampi{sx, sy});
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
