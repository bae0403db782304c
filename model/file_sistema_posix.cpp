#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "model/file_sistema.h"
#include "model/file_sistema_os.h"
#include "model/utf8.h"

namespace file_sistema {

std::string nome_su_disco(std::string_view nome) { return in_utf8(nome); }

std::string unisci(std::string_view cartella, std::string_view nome) {
  std::string percorso(cartella);
  percorso += '/';
  percorso += nome_su_disco(nome);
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

namespace {

// The folder held by this process, open for its lock; -1 when none.
int cartella_tenuta = -1;

}  // namespace

bool tieni_cartella(const std::string& cartella) {
  lascia_cartella();
  // The lock belongs to the folder's own open description: the system drops
  // it when the process ends, and no lock file is needed.
  const int fd = open(cartella.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  int esito;
  do {
    esito = flock(fd, LOCK_EX);
  } while (esito != 0 && errno == EINTR);
  if (esito != 0) {
    close(fd);
    return false;
  }
  cartella_tenuta = fd;
  return true;
}

void lascia_cartella() {
  if (cartella_tenuta < 0) return;
  close(cartella_tenuta);
  cartella_tenuta = -1;
}

namespace os {

void cancella_temporanei(const std::string& percorso) {
  const size_t separatore = percorso.find_last_of('/');
  if (cartella_tenuta < 0 || separatore == std::string::npos) return;
  const std::string_view nome = std::string_view(percorso).substr(separatore + 1);
  // The listing shares its place with the held folder's description: it
  // starts again from the top every time.
  const int fd = dup(cartella_tenuta);
  DIR* d = fd < 0 ? nullptr : fdopendir(fd);
  if (d == nullptr) {
    if (fd >= 0) close(fd);
    return;
  }
  rewinddir(d);
  while (const dirent* voce = readdir(d)) {
    struct stat st;
    if (nome_temporaneo_di(voce->d_name, nome) &&
        fstatat(dirfd(d), voce->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode)) {
      unlinkat(dirfd(d), voce->d_name, 0);
    }
  }
  closedir(d);
}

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

}  // namespace os

}  // namespace file_sistema
