// The writers of the three compiled files. Each streams its table through one
// buffer, field after field, little-endian, with nothing around the table.
#include <cstring>

#include "model/campi_piano.h"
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

// How many fields of the given width go into the buffer's room, at most
// quanti: the buffer is written out first when not one fits, so that it goes
// to the file full.
int32_t campi_nel_posto(Scrittore& s, size_t larghezza, int32_t quanti) {
  if (s.posto() < larghezza) s.svuota();
  const size_t entrano = s.posto() / larghezza;
  return entrano < static_cast<size_t>(quanti) ? static_cast<int32_t>(entrano) : quanti;
}

// One coordinate of every point, laid out in place as many fields at a time
// as the buffer holds: together they are millions of fields.
void scrivi_serie(Scrittore& s, const Profilo& profilo, const double* coordinata) {
  using campi_piano::posizione;
  const int32_t fine = profilo.ultimo_punto() + 1;
  const int32_t calcolati = profilo.prossimo();
  int32_t k = 0;
  while (k < calcolati) {
    const int32_t n = campi_nel_posto(s, campi_piano::larghezza_reale, calcolati - k);
    const size_t byte = posizione(k + n, calcolati) - posizione(k, calcolati);
    campi_piano::metti_calcolati(s.spazio(byte), coordinata, k, k + n);
    k += n;
  }
  while (k < fine) {
    const int32_t n = campi_nel_posto(s, campi_piano::larghezza_vuoto, fine - k);
    const size_t byte = campi_piano::larghezza_vuoto * static_cast<size_t>(n);
    std::memset(s.spazio(byte), Profilo::vuoto, byte);
    k += n;
  }
}

}  // namespace

// All first coordinates from metre 0 to the last point, then all second ones.
bool Form1::scrivi_profilo(file_sistema::FileNuovo& file) const {
  file.riserva(2 * campi_piano::lunghezza_serie(profilo.prossimo(), profilo.ultimo_punto() + 1));
  Scrittore s(file);
  scrivi_serie(s, profilo, profilo.xs());
  scrivi_serie(s, profilo, profilo.ys());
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
