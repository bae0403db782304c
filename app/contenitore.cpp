/*
 * Builds a package from a program, two names and a list of files, and reads one back into an index
 * of names and offsets. Both directions pass each name through nome_valido, so a name that the
 * writer accepts is accepted on reading too. leggi_indice walks the records front to back and
 * stops at the first fault; it copies names but no contents, so its offsets mean something only
 * beside the same package bytes. scrivi_pacchetto checks its whole input before it touches the
 * output string.
 */
#include "app/contenitore.h"

#include <cstring>
#include <utility>

#include "model/caratteri.h"

namespace contenitore {

namespace {

// One byte of the field stays free for the closing zero: 100 - 1 = 99.
constexpr uint64_t lunghezza_massima_nome = lunghezza_campo_nome - 1;
// The largest signed 32-bit length; one more would read back as negative and be refused.
constexpr uint64_t lunghezza_massima_file = 0x7FFFFFFF;

// Copies the reason, since callers may pass the text of a temporary string, and returns false so
// that a check can refuse in one statement.
bool rifiuta(std::string* motivo, const char* perche) {
  if (motivo != nullptr) *motivo = perche;
  return false;
}

// Windows reserves these names in every folder, whatever the extension.
bool nome_di_dispositivo(std::string_view nome) {
  // Without a dot, find gives npos and the whole name is taken. "NUL .txt" gives "NUL ", which the
  // next line trims to "NUL".
  std::string_view base = nome.substr(0, nome.find('.'));
  while (!base.empty() && base.back() == ' ') base.remove_suffix(1);
  for (const char* riservato : {"CON", "PRN", "AUX", "NUL"}) {
    if (stesso_nome(base, riservato)) return true;
  }
  // Only a three-letter stem with one digit is left to match: "COM1" goes on, "COM10" passes as an
  // ordinary name.
  if (base.size() != 4) return false;
  std::string_view radice = base.substr(0, 3);
  if (!stesso_nome(radice, "COM") && !stesso_nome(radice, "LPT")) {
    return false;
  }
  unsigned char cifra = static_cast<unsigned char>(base[3]);
  // 1 to 9, and the superscript digits 1, 2 and 3 of the 8-bit character set.
  return (cifra >= '1' && cifra <= '9') || cifra == 0xB9 || cifra == 0xB2 || cifra == 0xB3;
}

// The caller makes sure that four bytes follow da. Unsigned bytes keep the sign out of the shifts,
// and the result does not depend on the machine's byte order.
uint32_t leggi_u32(std::string_view dati, uint64_t da) {
  const auto* b = reinterpret_cast<const unsigned char*>(dati.data() + da);
  return static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
         (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24);
}

bool segna_danno(Danno& danno, uint64_t posizione, TipoDanno tipo) {
  danno.posizione = posizione;
  danno.tipo = tipo;
  return false;
}

// The name in the 100-byte field at inizio: the bytes up to the first zero.
bool leggi_campo_nome(std::string_view pacchetto, uint64_t inizio, TipoNome tipo, std::string& nome,
                      Danno& danno) {
  // Callers have already checked that the whole field is there. Bytes after the first zero are
  // ignored.
  std::string_view campo = pacchetto.substr(inizio, lunghezza_campo_nome);
  size_t zero = campo.find('\0');
  if (zero == std::string_view::npos) return segna_danno(danno, inizio, TipoDanno::nome_senza_zero);
  nome.assign(campo.substr(0, zero));
  if (!nome_valido(nome, tipo)) return segna_danno(danno, inizio, TipoDanno::nome_non_valido);
  return true;
}

// Needs a name of at most 99 bytes: a longer one would leave no zero, or wrap the subtraction.
void aggiungi_campo_nome(std::string& pacchetto, std::string_view nome) {
  pacchetto.append(nome);
  pacchetto.append(lunghezza_campo_nome - nome.size(), '\0');
}

// Lowest byte first, as leggi_u32 expects: 300 is stored as 2C 01 00 00 in hexadecimal.
void aggiungi_u32(std::string& pacchetto, uint32_t v) {
  for (int i = 0; i < 4; ++i) pacchetto.push_back(static_cast<char>((v >> (8 * i)) & 0xFFu));
}

}  // namespace

const char* testo_danno(TipoDanno tipo) {
  switch (tipo) {
    case TipoDanno::nessuno:
      return "no damage";
    case TipoDanno::fine_prima_dei_record:
      return "the file ends before the first file record";
    case TipoDanno::nome_senza_zero:
      return "a name field has no zero byte";
    case TipoDanno::nome_non_valido:
      return "a name is not a plain file name";
    case TipoDanno::record_corto_nel_nome:
      return "a record is cut short in its name";
    case TipoDanno::record_corto_nella_lunghezza:
      return "a record is cut short in its length";
    case TipoDanno::lunghezza_non_positiva:
      return "a record's content length is 0 or less";
    case TipoDanno::record_corto_nel_contenuto:
      return "a record is cut short in its content";
  }
  return "an unknown damage";
}

bool nome_valido(std::string_view nome, TipoNome tipo, std::string* motivo) {
  if (nome.empty()) return rifiuta(motivo, "is empty");
  if (nome.size() > lunghezza_massima_nome) return rifiuta(motivo, "is longer than 99 bytes");
  for (char c : nome) {
    // Without the cast, bytes from 0x80 up would be negative where char is signed, and pass for
    // control characters.
    if (static_cast<unsigned char>(c) < 0x20) return rifiuta(motivo, "holds a control character");
    if (std::strchr("/\\:*?\"<>|", c) != nullptr) {
      return rifiuta(motivo, "holds a character that a file name cannot hold");
    }
  }
  // This also refuses "." and "..".
  if (nome.back() == '.' || nome.back() == ' ') {
    return rifiuta(motivo, "ends with a dot or a space");
  }
  if (tipo == TipoNome::file && nome_di_dispositivo(nome)) {
    return rifiuta(motivo, "is a device name");
  }
  return true;
}

bool leggi_indice(std::string_view pacchetto, Indice& indice, Danno& danno) {
  // On failure the index may keep what was read before the fault, so it counts only after true.
  indice = Indice{};
  const uint64_t fine = pacchetto.size();
  if (fine < inizio_record) {
    return segna_danno(danno, fine, TipoDanno::fine_prima_dei_record);
  }
  if (!leggi_campo_nome(pacchetto, inizio_percorso, TipoNome::percorso_o_treno, indice.percorso,
                        danno) ||
      !leggi_campo_nome(pacchetto, inizio_treno, TipoNome::percorso_o_treno, indice.treno, danno)) {
    return false;
  }
  uint64_t p = inizio_record;
  while (p < fine) {
    const uint64_t resto = fine - p;
    // With 99 bytes left the name is short; with 100 to 103, the length.
    if (resto < lunghezza_campo_nome)
      return segna_danno(danno, p, TipoDanno::record_corto_nel_nome);
    if (resto < testa_record) return segna_danno(danno, p, TipoDanno::record_corto_nella_lunghezza);
    FileTrasportato file;
    if (!leggi_campo_nome(pacchetto, p, TipoNome::file, file.nome, danno)) return false;
    // Read as signed, 0xFFFFFFFF becomes -1 and is refused below, before any widening.
    const int32_t lunghezza = static_cast<int32_t>(leggi_u32(pacchetto, p + lunghezza_campo_nome));
    if (lunghezza <= 0) return segna_danno(danno, p, TipoDanno::lunghezza_non_positiva);
    // The subtraction cannot wrap, as resto is at least 104 here. With 150 bytes left, a length up
    // to 46 fits.
    if (static_cast<uint64_t>(lunghezza) > resto - testa_record) {
      return segna_danno(danno, p, TipoDanno::record_corto_nel_contenuto);
    }
    file.inizio_record = p;
    file.inizio_contenuto = p + testa_record;
    file.lunghezza = static_cast<uint32_t>(lunghezza);
    indice.file.push_back(std::move(file));
    // Moves on by at least 105 bytes and never beyond fine, so the loop ends.
    p += testa_record + static_cast<uint64_t>(lunghezza);
  }
  return true;
}

bool scrivi_pacchetto(std::string_view programma, std::string_view percorso, std::string_view treno,
                      const std::vector<FileDaTrasportare>& file, std::string& pacchetto,
                      std::string* errore) {
  if (programma.size() >= spazio_programma) {
    return rifiuta(errore, ("the package program is " + std::to_string(programma.size()) +
                            " bytes: it must end before offset " + std::to_string(spazio_programma))
                               .c_str());
  }
  std::string motivo;
  if (!nome_valido(percorso, TipoNome::percorso_o_treno, &motivo)) {
    return rifiuta(errore, ("the route name " + motivo).c_str());
  }
  if (!nome_valido(treno, TipoNome::percorso_o_treno, &motivo)) {
    return rifiuta(errore, ("the train name " + motivo).c_str());
  }
  uint64_t totale = inizio_record;
  for (const FileDaTrasportare& f : file) {
    if (!nome_valido(f.nome, TipoNome::file, &motivo)) {
      return rifiuta(errore, ("the file name \"" + f.nome + "\" " + motivo).c_str());
    }
    // The reader refuses a length of 0, so one empty file would spoil the whole package.
    if (f.contenuto.empty())
      return rifiuta(errore, ("the file \"" + f.nome + "\" is empty").c_str());
    if (f.contenuto.size() > lunghezza_massima_file) {
      return rifiuta(errore, ("the file \"" + f.nome + "\" is 2 GiB or more").c_str());
    }
    totale += testa_record + f.contenuto.size();
  }
  // The views passed in must not point into pacchetto, which is overwritten from here on.
  pacchetto.clear();
  pacchetto.reserve(totale);
  pacchetto.append(programma);
  // The padding makes the route name start exactly at inizio_percorso.
  pacchetto.append(spazio_programma - programma.size(), '\0');
  aggiungi_campo_nome(pacchetto, percorso);
  aggiungi_campo_nome(pacchetto, treno);
  for (const FileDaTrasportare& f : file) {
    aggiungi_campo_nome(pacchetto, f.nome);
    aggiungi_u32(pacchetto, static_cast<uint32_t>(f.contenuto.size()));
    pacchetto.append(f.contenuto);
  }
  return true;
}

}  // namespace contenitore
