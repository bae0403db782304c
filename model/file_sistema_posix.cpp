#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "model/file_sistema.h"

namespace file_sistema {

std::string unisci(std::string_view cartella, std::string_view nome) {
  std::string percorso(cartella);
  percorso += '/';
  percorso += nome;
  return percorso;
}

bool esiste(const std::string& percorso) {
  struct stat st;
  return lstat(percorso.c_str(), &st) == 0;
}

bool cancella(const std::string& percorso) { return unlink(percorso.c_str()) == 0; }

bool leggi_tutto(const std::string& percorso, std::string& contenuto) {
  struct stat st;
  if (stat(percorso.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  std::FILE* f = std::fopen(percorso.c_str(), "rb");
  if (f == nullptr) return false;
  contenuto.clear();
  char blocco[65536];
  size_t n;
  while ((n = std::fread(blocco, 1, sizeof blocco, f)) > 0) contenuto.append(blocco, n);
  bool ok = !std::ferror(f);
  std::fclose(f);
  return ok;
}

FileNuovo::~FileNuovo() { abbandona(); }

void FileNuovo::abbandona() {
  if (file_ != nullptr) {
    std::fclose(file_);
    file_ = nullptr;
  }
  if (!temporaneo_.empty()) {
    unlink(temporaneo_.c_str());
    temporaneo_.clear();
  }
}

bool FileNuovo::apri(const std::string& percorso) {
  abbandona();
  guasto_ = false;
  destinazione_ = percorso;
  struct stat st;
  if (lstat(percorso.c_str(), &st) == 0) {
    // Only a regular file that its owner may write is replaced.
    if (!S_ISREG(st.st_mode) || (st.st_mode & S_IWUSR) == 0) return false;
  }
  for (int tentativo = 0; tentativo < 100; ++tentativo) {
    std::string nome = percorso + ".~" + std::to_string(getpid()) + "." + std::to_string(tentativo);
    int fd = open(nome.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return false;
    }
    file_ = fdopen(fd, "wb");
    if (file_ == nullptr) {
      close(fd);
      unlink(nome.c_str());
      return false;
    }
    temporaneo_ = nome;
    return true;
  }
  return false;
}

bool FileNuovo::scrivi(const void* dati, size_t n) {
  if (file_ == nullptr || guasto_) return false;
  if (n > 0 && std::fwrite(dati, 1, n, file_) != n) guasto_ = true;
  return !guasto_;
}

bool FileNuovo::conferma() {
  if (file_ == nullptr) return false;
  bool ok = !guasto_ && std::fflush(file_) == 0;
  ok = (std::fclose(file_) == 0) && ok;
  file_ = nullptr;
  if (ok) ok = rename(temporaneo_.c_str(), destinazione_.c_str()) == 0;
  if (ok) {
    temporaneo_.clear();
  } else {
    abbandona();
  }
  return ok;
}

}  // namespace file_sistema
