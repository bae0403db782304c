#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "model/file_sistema.h"
#include "model/file_sistema_os.h"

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

namespace os {

bool sostituibile(const std::string& percorso) {
  struct stat st;
  if (lstat(percorso.c_str(), &st) != 0) return errno == ENOENT;
  // Only a regular file that its owner may write is replaced.
  return S_ISREG(st.st_mode) && (st.st_mode & S_IWUSR) != 0;
}

Creazione crea_esclusivo(const std::string& percorso, std::FILE*& file) {
  int fd = open(percorso.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
  if (fd < 0) return errno == EEXIST ? Creazione::esiste_gia : Creazione::fallito;
  file = fdopen(fd, "wb");
  if (file == nullptr) {
    close(fd);
    unlink(percorso.c_str());
    return Creazione::fallito;
  }
  return Creazione::creato;
}

bool rinomina_sopra(const std::string& da, const std::string& a) {
  return rename(da.c_str(), a.c_str()) == 0;
}

unsigned identita_processo() { return static_cast<unsigned>(getpid()); }

}  // namespace os

}  // namespace file_sistema
