// Replacing a file through a temporary file in the same folder: shared by the
// system faces, which provide the primitives of model/file_sistema_os.h.
#include "model/file_sistema.h"

#include <cstdio>
#include <string>

#include "model/caratteri.h"
#include "model/file_sistema_os.h"

namespace file_sistema {

namespace {

// The FileNuovo objects with a temporary file, the last opened first.
FileNuovo* aperti ZEROED_STATE = nullptr;
bool provvisori ZEROED_STATE = false;

}  // namespace

bool nome_temporaneo_di(std::string_view voce, std::string_view nome) {
  if (voce.size() < nome.size() + 3) return false;
#ifdef _WIN32
  if (!stesso_nome(voce.substr(0, nome.size()), nome)) return false;
#else
  if (voce.substr(0, nome.size()) != nome) return false;
#endif
  if (voce[nome.size()] != '.' || voce[nome.size() + 1] != '~') return false;
  // Digits, or two runs of digits with a dot between them.
  bool cifra_prima = false;
  unsigned punti = 0;
  for (char c : voce.substr(nome.size() + 2)) {
    if (c == '.' && cifra_prima && punti++ == 0) {
      cifra_prima = false;
    } else if (c >= '0' && c <= '9') {
      cifra_prima = true;
    } else {
      return false;
    }
  }
  return cifra_prima;
}

void scritture_provvisorie(bool si) { provvisori = si; }

void abbandona_aperti() {
  while (aperti != nullptr) aperti->abbandona();
}

void FileNuovo::entra() {
  seguente_ = aperti;
  if (aperti != nullptr) aperti->precedente_ = this;
  aperti = this;
}

void FileNuovo::esci() {
  if (precedente_ != nullptr) {
    precedente_->seguente_ = seguente_;
  } else if (aperti == this) {
    aperti = seguente_;
  }
  if (seguente_ != nullptr) seguente_->precedente_ = precedente_;
  precedente_ = seguente_ = nullptr;
}

FileNuovo::~FileNuovo() { abbandona(); }

void FileNuovo::abbandona() {
  if (file_ != nullptr) {
    std::fclose(file_);
    file_ = nullptr;
  }
  if (!temporaneo_.empty()) {
    cancella(temporaneo_);
    temporaneo_.clear();
    esci();
  }
}

bool FileNuovo::apri(const std::string& percorso) {
  abbandona();
  scrittura_fallita_ = false;
  destinazione_ = percorso;
  if (!os::sostituibile(percorso)) return false;
  os::cancella_temporanei(percorso);
  // The name is made only in the folder's own way: two runs that write it at
  // once take different numbers. It adds few characters to the target's, so
  // that a target whose path fits has a temporary file whose path fits.
  for (unsigned tentativo = 0; tentativo < 100; ++tentativo) {
    std::string nome = percorso;
    nome.append(".~");
    if (tentativo >= 10) nome += static_cast<char>('0' + tentativo / 10);
    nome += static_cast<char>('0' + tentativo % 10);
    switch (os::crea_esclusivo(nome, file_)) {
      case os::Creazione::creato:
        temporaneo_ = nome;
        entra();
        // Whoever writes here hands over large blocks of their own: a second
        // buffer would only split them into more system calls.
        std::setvbuf(file_, nullptr, _IONBF, 0);
        return true;
      case os::Creazione::esiste_gia:
        continue;
      case os::Creazione::fallito:
        return false;
    }
  }
  return false;
}

bool FileNuovo::scrivi(const void* dati, size_t n) {
  if (file_ == nullptr || scrittura_fallita_) return false;
  if (n > 0 && std::fwrite(dati, 1, n, file_) != n) scrittura_fallita_ = true;
  return !scrittura_fallita_;
}

bool FileNuovo::scrivi_a(uint64_t posizione, const void* dati, size_t n) {
  if (file_ == nullptr || scrittura_fallita_) return false;
  if (n > 0 && !os::scrivi_a(file_, posizione, dati, n)) scrittura_fallita_ = true;
  return !scrittura_fallita_;
}

void FileNuovo::riserva(uint64_t byte) {
  if (file_ != nullptr && !scrittura_fallita_) os::riserva(file_, byte);
}

bool FileNuovo::conferma() {
  if (file_ == nullptr) return false;
  // The name moves only once every byte is on the disk, and the folder's new
  // entry goes to the disk after it: a reader, after a crash or a power cut
  // as much as now, finds either the old file or the whole new one. Renamed
  // unforced, a file whose blocks the system has not yet written would be
  // found empty after a power cut, the old one gone.
  bool ok = !scrittura_fallita_ && (provvisori || os::forza(file_));
  ok = (std::fclose(file_) == 0) && ok;
  file_ = nullptr;
  if (ok) ok = os::rinomina_sopra(temporaneo_, destinazione_);
  if (!ok) {
    abbandona();
    return false;
  }
  temporaneo_.clear();
  esci();
  return provvisori || os::forza_cartella(destinazione_);
}

}  // namespace file_sistema
