// Replacing a file through a temporary file in the same folder: shared by the
// system faces, which provide the primitives of model/file_sistema_os.h.
#include "model/file_sistema.h"

#include <cstdio>
#include <string>

#include "model/file_sistema_os.h"

namespace file_sistema {

FileNuovo::~FileNuovo() { abbandona(); }

void FileNuovo::abbandona() {
  if (file_ != nullptr) {
    std::fclose(file_);
    file_ = nullptr;
  }
  if (!temporaneo_.empty()) {
    cancella(temporaneo_);
    temporaneo_.clear();
  }
}

bool FileNuovo::apri(const std::string& percorso) {
  abbandona();
  scrittura_fallita_ = false;
  destinazione_ = percorso;
  if (!os::sostituibile(percorso)) return false;
  const std::string processo = std::to_string(os::identita_processo());
  for (unsigned tentativo = 0; tentativo < 100; ++tentativo) {
    std::string nome = percorso;
    nome.append(".~").append(processo).append(".").append(std::to_string(tentativo));
    switch (os::crea_esclusivo(nome, file_)) {
      case os::Creazione::creato:
        temporaneo_ = nome;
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
  // The name moves only once every byte has been handed to the system, so a
  // reader finds either the old file or the whole new one. The file is not
  // forced to the disk first: that would cost more than the compile of a long
  // line, and after a power cut the package, which carries every source,
  // writes everything again.
  bool ok = !scrittura_fallita_;
  ok = (std::fclose(file_) == 0) && ok;
  file_ = nullptr;
  if (ok) ok = os::rinomina_sopra(temporaneo_, destinazione_);
  if (ok) {
    temporaneo_.clear();
  } else {
    abbandona();
  }
  return ok;
}

}  // namespace file_sistema
