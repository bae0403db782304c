// The body of the line description, after its general section: one loop that
// knows gradients, curves, mountain stretches, speed boards and sign boards,
// wherever they stand and in any number; and the end steps that complete the
// gradients and the ground plan.
#include <cstring>
#include <string_view>

#include "model/caratteri.h"
#include "model/form1.h"
#include "model/numeri.h"
#include "model/parole_chiave.h"
#include "model/passi_piano.h"
#include "reader/lettore_campi.h"
#include "reader/parole_linea.h"

namespace {

// Comment fields replaced in a row before a field is taken as it is.
constexpr int commenti_nel_corpo = 2;
constexpr int64_t scarto_pendenza = 100;

// What a body field holds: a comment's hyphen, or the keywords.
struct ParoleCorpo {
  bool commento = false;
  bool pendenza = false;
  bool curva = false;
  bool montagna = false;
  bool indicatori = false;
  bool cartello = false;
};

constexpr std::string_view parola(ParolaChiave chiave, int n) {
  return parole_di(chiave).parole[n];
}
static_assert(
    parola(ParolaChiave::indicatori_v_max, 0).starts_with(parola(ParolaChiave::cartello, 0)),
    "a speed board's word holds the word that both boards share");
static_assert(parola(ParolaChiave::indicatori_v_max, 1).empty() &&
                  parola(ParolaChiave::pendenza, 1).empty() &&
                  parola(ParolaChiave::curva, 1).empty() &&
                  parola(ParolaChiave::montagna, 1).empty(),
              "the body's keywords other than the sign board have one word");

// Whether a field holds the same bytes as the one before. A keyword has from
// 8 to 16 letters: two loads of 8 bytes from its two ends compare it whole,
// with no call of the library's comparison.
bool stessi_byte(std::string_view a, std::string_view b) {
  const size_t n = a.size();
  if (n != b.size()) return false;
  if (n < 8 || n > 16) return a == b;
  uint64_t a0, a1, b0, b1;
  std::memcpy(&a0, a.data(), 8);
  std::memcpy(&b0, b.data(), 8);
  std::memcpy(&a1, a.data() + n - 8, 8);
  std::memcpy(&b1, b.data() + n - 8, 8);
  return a0 == b0 && a1 == b1;
}

// What the body's fields hold, with the answer for the last field kept: a
// description gives one kind of line many times in a row (a gradient at
// every change of slope, a speed board at every change of speed), and the
// same field holds the same.
class ParoleNote {
 public:
  explicit ParoleNote(bool con_profilo) : con_profilo_(con_profilo) {}

  const ParoleCorpo& di(const std::string& campo) {
    if (nota_ && stessi_byte(campo, campo_)) return parole_;
    parole_.commento = e_commento(campo);
    parole_.pendenza = contiene(campo, parola(ParolaChiave::pendenza, 0));
    parole_.curva = con_profilo_ && contiene(campo, parola(ParolaChiave::curva, 0));
    parole_.montagna = contiene(campo, parola(ParolaChiave::montagna, 0));
    // Both board keywords hold "indicat": a field without it is neither.
    const bool indicat = contiene(campo, parola(ParolaChiave::cartello, 0));
    parole_.indicatori = indicat && contiene(campo, parola(ParolaChiave::indicatori_v_max, 0));
    parole_.cartello = indicat && contiene(campo, parola(ParolaChiave::cartello, 1));
    campo_ = campo;
    nota_ = true;
    return parole_;
  }

 private:
  bool con_profilo_;
  bool nota_ = false;
  std::string campo_;
  ParoleCorpo parole_;
};

}  // namespace

Esito Form1::leggi_corpo_linea(LettoreCampi& lettore, StatoCorpoLinea& stato) {
  stato = {};
  indice_cartello = record_cartelli;
  const bool con_profilo = profilo_attivo != 0 && profilo.esiste();
  if (con_profilo) profilo.avvia();
  ParoleNote parole(con_profilo);

  while (!lettore.fine()) {
    lettore.testo(campo);
    PosizioneCampo dove = lettore.posizione();
    bool alla_fine = lettore.fine();
    for (int i = 0; i < commenti_nel_corpo && !alla_fine && parole.di(campo).commento; ++i) {
      lettore.testo(campo);
      dove = lettore.posizione();
      alla_fine = lettore.fine();
    }
    if (alla_fine) {
      avvisa(Avviso::ultimo_campo_non_letto, Sorgente::linea, dove, campo);
      break;
    }

    const ParoleCorpo& chiavi = parole.di(campo);
    // Only the authoring tools listen, and this test costs more than the
    // others together: the package program skips it.
    if (osservatore != nullptr && ha_parole_generali(campo)) {
      avvisa(Avviso::generale_fuori_sezione, Sorgente::linea, dove, campo);
    }
    if (!(chiavi.pendenza || chiavi.curva || chiavi.montagna || chiavi.indicatori ||
          chiavi.cartello)) {
      avvisa(Avviso::campo_senza_parola_chiave, Sorgente::linea, dove, campo);
      continue;
    }

    // Each group in its turn; any ending other than a plain one ends the loop.
    Esito esito = Esito::fatto;
    if (chiavi.pendenza) esito = leggi_pendenza(lettore, stato, dove);
    if (esito == Esito::fatto && chiavi.curva) esito = leggi_curva(lettore, dove);
    if (esito == Esito::fatto && chiavi.montagna) esito = leggi_montagna(lettore, dove);
    if (esito == Esito::fatto && chiavi.indicatori) esito = leggi_indicatori_v_max(lettore, dove);
    if (esito == Esito::fatto && chiavi.cartello) esito = leggi_cartello(lettore, dove);
    if (esito != Esito::fatto) return esito;
  }
  return Esito::fatto;
}

// From position p on the gradient is v: the cells before p still unwritten
// take the gradient in force until now, at least one cell per line.
Esito Form1::leggi_pendenza(LettoreCampi& lettore, StatoCorpoLinea& stato, PosizioneCampo dove) {
  annota_chiave(ParolaChiave::pendenza, Sorgente::linea, dove);
  int32_t p = 0;
  int32_t v = 0;
  lettore.numero(p);
  lettore.numero(v);
  if (lettore.fallita()) return trappola_linea(lettore, dove);
  if (oltre_i_tratti(p, dove)) return Esito::fine_anticipata;
  const int64_t n = indice_di(p);
  if (n > 0) {
    if (n < stato.riempimento) avvisa(Avviso::pendenza_fuori_ordine, Sorgente::linea, dove, campo);
    do {
      if (stato.riempimento > ultimo_tratto) {
        lettura_fallita = true;  // several lines at the far end push the fill past the last cell
        return trappola_linea(lettore, dove);
      }
      tratti[static_cast<size_t>(stato.riempimento)].pendenza =
          bassi_8(int64_t{stato.pendenza} + scarto_pendenza);
      ++stato.riempimento;
    } while (stato.riempimento < n);
  }
  stato.pendenza = v;
  return Esito::fatto;
}

Esito Form1::leggi_montagna(LettoreCampi& lettore, PosizioneCampo dove) {
  annota_chiave(ParolaChiave::montagna, Sorgente::linea, dove);
  int32_t inizio = 0;
  int32_t fine = 0;
  int32_t tipo = 0;
  lettore.numero(inizio);
  lettore.numero(fine);
  lettore.numero(tipo);
  if (lettore.fallita()) return trappola_linea(lettore, dove);
  if (oltre_i_tratti(inizio, dove)) return Esito::fine_anticipata;
  memo_montagna(inizio, fine, tipo);
  if (lettura_fallita) return trappola_linea(lettore, dove);
  if (codice_errore > 0) {
    valore_errato = inizio;
    return uscita_linea(static_cast<Errore>(codice_errore), dove);
  }
  return Esito::fatto;
}

// The gradients run on to cell N - 3; the ground plan runs straight on to
// point E - 2.
bool Form1::completa_linea(StatoCorpoLinea& stato) {
  do {
    if (stato.riempimento > ultimo_tratto) {
      lettura_fallita = true;
      return false;
    }
    tratti[static_cast<size_t>(stato.riempimento)].pendenza =
        bassi_8(int64_t{stato.pendenza} + scarto_pendenza);
    ++stato.riempimento;
  } while (stato.riempimento < int64_t{ultimo_tratto} - 2);
  if (profilo_attivo != 0 && profilo.esiste()) {
    profilo.estendi(profilo.ultimo_punto() - 2, PassoDritto{});
  }
  return true;
}
