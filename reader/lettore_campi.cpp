// The field reader over a description loaded whole into memory.
#include "reader/lettore_campi.h"

#include <array>
#include <cstring>
#include <utility>

#include "model/file_sistema.h"

namespace {

bool spazio(char c) { return c == ' ' || c == '\t'; }
bool fine_riga(char c) { return c == '\r' || c == '\n'; }
bool cifra(char c) { return c >= '0' && c <= '9'; }
bool separatore(char c) { return c == ',' || fine_riga(c); }

// The characters where a scan for the end of a field stops: the separators,
// and the NUL that a std::string always holds after its last character. So
// the scan needs no test for the end of the text at each character; a NUL
// within the text is passed over.
constexpr std::array<bool, 256> ferma_campo = [] {
  std::array<bool, 256> t{};
  for (char c : {',', '\r', '\n', '\0'}) t[static_cast<unsigned char>(c)] = true;
  return t;
}();

// Beyond this the value fits no target: further digits only mark it too large.
constexpr int64_t limite_cifre = int64_t{1} << 40;

}  // namespace

bool LettoreCampi::apri(const std::string& percorso) {
  std::string contenuto;
  if (!file_sistema::leggi_tutto(percorso, contenuto)) {
    chiudi();
    ultimo_ = {};
    fallisci();
    return false;
  }
  apri_testo(std::move(contenuto));
  return true;
}

void LettoreCampi::apri_testo(std::string testo) {
  testo_ = std::move(testo);
  pos_ = 0;
  riga_ = 1;
  inizio_riga_ = 0;
  ultimo_ = {};
  fallita_in_ = {};
}

void LettoreCampi::chiudi() {
  testo_.clear();
  testo_.shrink_to_fit();
  pos_ = 0;
  riga_ = 1;
  inizio_riga_ = 0;
}

void LettoreCampi::fallisci() {
  if (!fallita_) fallita_in_ = ultimo_;
  fallita_ = true;
}

// The loops below walk the text through local pointers: the reader's
// members stay in memory while the characters are looked at, and every field
// of a description passes through them. The NUL that ends every std::string
// is no space, digit, sign or point, so a loop over those stops at the end of
// the text without a test of its own.
void LettoreCampi::salta_spazi() {
  const char* const inizio = testo_.data();
  const char* p = inizio + pos_;
  while (spazio(*p)) ++p;
  pos_ = static_cast<size_t>(p - inizio);
}

PosizioneCampo LettoreCampi::qui() const {
  return {riga_, static_cast<int32_t>(pos_ - inizio_riga_ + 1)};
}

void LettoreCampi::consuma_fine_riga() {
  if (testo_[pos_] == '\r' && pos_ + 1 < testo_.size() && testo_[pos_ + 1] == '\n') ++pos_;
  ++pos_;
  ++riga_;
  inizio_riga_ = pos_;
}

// Consumes the comma or the line end that closes a field, if one stands here.
void LettoreCampi::consuma_separatore() {
  if (pos_ >= testo_.size()) return;
  if (testo_[pos_] == ',') {
    ++pos_;
  } else if (fine_riga(testo_[pos_])) {
    consuma_fine_riga();
  }
}

// The characters up to the comma or line end, which is consumed too.
std::string_view LettoreCampi::fino_al_separatore() {
  const char* const inizio = testo_.data() + pos_;
  const char* const fine = testo_.data() + testo_.size();
  const char* p = inizio;
  for (;;) {
    while (!ferma_campo[static_cast<unsigned char>(*p)]) ++p;
    if (*p != '\0' || p == fine) break;
    ++p;
  }
  const std::string_view parte(inizio, static_cast<size_t>(p - inizio));
  pos_ += parte.size();
  consuma_separatore();
  return parte;
}

void LettoreCampi::testo(std::string& destinazione) {
  if (fallita_) return;
  if (fine()) {
    ultimo_ = qui();
    fallisci();
    return;
  }
  salta_spazi_e_segna();
  if (pos_ < testo_.size() && testo_[pos_] == '"') {
    // A quoted text runs to the closing quote across line ends (or, when
    // none comes, to the end of the text); the closing quote and what
    // follows it up to the separator are dropped.
    size_t inizio = ++pos_;
    while (pos_ < testo_.size() && testo_[pos_] != '"') {
      if (fine_riga(testo_[pos_])) {
        consuma_fine_riga();
      } else {
        ++pos_;
      }
    }
    destinazione.assign(testo_.data() + inizio, pos_ - inizio);
    if (riga_ != ultimo_.riga && osservatore_ != nullptr) {
      osservatore_->avviso(Avviso::virgolette_su_piu_righe, sorgente_, ultimo_, destinazione);
    }
    fino_al_separatore();
    return;
  }
  std::string_view parte = fino_al_separatore();
  while (!parte.empty() && spazio(parte.back())) parte.remove_suffix(1);
  // The keyword fields of one kind of line are as long each time: a field
  // that takes no more room than the text before it is copied over it, past
  // the general replace.
  if (parte.size() <= destinazione.size()) {
    std::memcpy(destinazione.data(), parte.data(), parte.size());
    if (parte.size() < destinazione.size()) destinazione.resize(parte.size());
  } else {
    destinazione.assign(parte);
  }
}

// Skips the spaces in front of a field and remembers where the field starts.
void LettoreCampi::salta_spazi_e_segna() {
  salta_spazi();
  ultimo_ = qui();
}

// [sign] digits [. digits], rounded to the nearest whole number, a half to the
// even neighbour, computed from the digits exactly. The field ends at a
// separator, at a space or at the end of the text; after a space, the spaces
// that follow are skipped and a separator that follows them is consumed.
bool LettoreCampi::leggi_intero(int64_t minimo, int64_t massimo, int64_t& valore) {
  if (fallita_) return false;
  salta_spazi_e_segna();
  const char* const inizio = testo_.data();
  const char* const fine = inizio + testo_.size();
  const char* p = inizio + pos_;
  bool negativo = false;
  if (*p == '+' || *p == '-') {
    negativo = *p == '-';
    ++p;
  }
  int64_t intero = 0;
  bool troppo_grande = false;
  const char* const cifre_intere = p;
  for (;; ++p) {
    // One subtraction gives both the test and the digit's value.
    const unsigned valore_cifra = static_cast<unsigned char>(*p) - unsigned{'0'};
    if (valore_cifra > 9) break;
    if (intero < limite_cifre) {
      intero = intero * 10 + valore_cifra;
    } else {
      troppo_grande = true;
    }
  }
  bool con_cifre = p != cifre_intere;
  // The fraction decides the rounding: above, below or exactly one half.
  int confronto_mezzo = -1;
  if (*p == '.') {
    ++p;
    const char* const frazione = p;
    for (; cifra(*p); ++p) {
      if (p == frazione) {
        confronto_mezzo = *p > '5' ? 1 : (*p == '5' ? 0 : -1);
      } else if (confronto_mezzo == 0 && *p != '0') {
        confronto_mezzo = 1;
      }
    }
    con_cifre = con_cifre || p != frazione;
  }
  pos_ = static_cast<size_t>(p - inizio);
  if (!con_cifre || troppo_grande) {
    fallisci();
    return false;
  }
  if (spazio(*p)) {
    salta_spazi();
    consuma_separatore();
  } else if (separatore(*p)) {
    consuma_separatore();
  } else if (p < fine) {
    fallisci();  // something other than a number follows the digits
    return false;
  }
  if (confronto_mezzo > 0 || (confronto_mezzo == 0 && intero % 2 == 1)) ++intero;
  if (negativo) intero = -intero;
  if (intero < minimo || intero > massimo) {
    fallisci();
    return false;
  }
  valore = intero;
  return true;
}

void LettoreCampi::numero(int32_t& destinazione) {
  int64_t v;
  if (leggi_intero(INT32_MIN, INT32_MAX, v)) destinazione = static_cast<int32_t>(v);
}

void LettoreCampi::numero(int16_t& destinazione) {
  int64_t v;
  if (leggi_intero(INT16_MIN, INT16_MAX, v)) destinazione = static_cast<int16_t>(v);
}

void LettoreCampi::numero(uint8_t& destinazione) {
  int64_t v;
  if (leggi_intero(0, UINT8_MAX, v)) destinazione = static_cast<uint8_t>(v);
}
