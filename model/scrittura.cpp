// The writers of the three compiled files. Each streams its table through one
// buffer, field after field, little-endian, with nothing around the table.
#include "model/form1.h"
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

void scrivi_coordinata(Scrittore& s, Profilo::Tag tag, double valore) {
  s.u16(tag);
  if (tag == Profilo::intero) s.i16(bassi_16(static_cast<int64_t>(valore)));
  if (tag == Profilo::reale) s.f64(valore);
}

}  // namespace

// All first coordinates from metre 0 to the last point, then all second ones.
bool Form1::scrivi_profilo(file_sistema::FileNuovo& file) const {
  Scrittore s(file);
  const int32_t ultimo = profilo.ultimo_punto();
  for (int32_t k = 0; k <= ultimo; ++k) scrivi_coordinata(s, profilo.tag(k), profilo.x(k));
  for (int32_t k = 0; k <= ultimo; ++k) scrivi_coordinata(s, profilo.tag(k), profilo.y(k));
  return s.svuota();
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

bool Form1::scrivi_tratti(file_sistema::FileNuovo& file) const {
  Scrittore s(file);
  for (const tratto& c : tratti) {
    s.u8(c.tipo);
    s.i16(c.valore_1);
    s.i16(c.valore_2);
    s.i16(c.valore_3);
    s.i16(c.valore_4);
    s.u8(c.tempo_segnale);
    s.u8(c.codice_avvicinamento);
    s.u8(c.tipo_montagna);
    s.u8(c.velocita_limite);
    s.u8(c.pendenza);
    s.u8(c.aderenza);
  }
  return s.svuota();
}
