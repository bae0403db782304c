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
  const int fd = open(percorso.c_str(), O_RDONLY);
  if (fd < 0) return false;
  bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  // The size asks for one read of the whole file and one more that finds its
  // end; a file that has grown meanwhile is read to its end all the same.
  size_t letti = 0;
  contenuto.resize(ok ? static_cast<size_t>(st.st_size) + 1 : 0);
  while (ok) {
    if (letti == contenuto.size()) contenuto.resize(2 * contenuto.size() + 65536);
    const ssize_t n = read(fd, contenuto.data() + letti, contenuto.size() - letti);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    letti += static_cast<size_t>(n);
  }
  contenuto.resize(letti);
  close(fd);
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

bool scrivi_a(std::FILE* file, uint64_t posizione, const void* dati, size_t n) {
  const int fd = fileno(file);
  const char* p = static_cast<const char*>(dati);
  while (n > 0) {
    const ssize_t scritti = pwrite(fd, p, n, static_cast<off_t>(posizione));
    if (scritti < 0 && errno == EINTR) continue;
    if (scritti <= 0) return false;
    p += scritti;
    n -= static_cast<size_t>(scritti);
    posizione += static_cast<uint64_t>(scritti);
  }
  return true;
}

bool riserva(std::FILE* file, uint64_t byte) {
#ifdef __linux__
  // The blocks are taken, not written; a file system without the call says
  // so and the file grows as it is written.
  return fallocate(fileno(file), 0, 0, static_cast<off_t>(byte)) == 0;
#else
  (void)file;
  (void)byte;
  return false;
#endif
}

bool rinomina_sopra(const std::string& da, const std::string& a) {
  return rename(da.c_str(), a.c_str()) == 0;
}

unsigned identita_processo() { return static_cast<unsigned>(getpid()); }

}  // namespace os

}  // namespace file_sistema
