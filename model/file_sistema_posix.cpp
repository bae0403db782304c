#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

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

// The hold of this process: the folder's own open description, or, in a
// folder that cannot be opened for listing (written and searched only), a
// lock file the run creates in it; -1 when none.
int cartella_tenuta = -1;
// The lock file's path when the hold is on one, removed when it ends.
std::string file_di_tenuta;
// The held folder, to know a path in it from one elsewhere.
dev_t dispositivo_tenuto = 0;
ino_t voce_tenuta = 0;

// The name of the lock file in a folder that cannot be listed: a name no
// package carries, that no run compiles and that no temporary file takes.
constexpr char nome_di_tenuta[] = ".~tenuta";

int blocca(int fd) {
  int esito;
  do {
    esito = flock(fd, LOCK_EX);
  } while (esito != 0 && errno == EINTR);
  return esito;
}

// Holds the lock file of the folder, made if needed. The file may be removed
// by the run that held it while this one waited: the lock then belongs to a
// file that is no longer the folder's, and the hold starts again.
int tieni_file(const std::string& percorso) {
  for (;;) {
    const int fd = open(percorso.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return -1;
    struct stat aperto, nominato;
    if (blocca(fd) != 0 || fstat(fd, &aperto) != 0) {
      close(fd);
      return -1;
    }
    // Readable by every run of the folder, whatever the umask of the one
    // that made it (only its owner may change it).
    if (aperto.st_uid == geteuid()) fchmod(fd, 0644);
    if (lstat(percorso.c_str(), &nominato) == 0 && nominato.st_dev == aperto.st_dev &&
        nominato.st_ino == aperto.st_ino) {
      return fd;
    }
    close(fd);
  }
}

// Whether every class of users that may write and search a folder of this
// mode may also list it.
bool elencata_da_chi_scrive(mode_t modo) {
  for (int classe = 0; classe < 9; classe += 3) {
    const mode_t diritti = (modo >> classe) & 07;
    if ((diritti & 03) == 03 && (diritti & 04) == 0) return false;
  }
  return true;
}

// The folder of a path made by unisci(), "." for a plain name.
std::string cartella_di(const std::string& percorso) {
  const size_t separatore = percorso.find_last_of('/');
  if (separatore == std::string::npos) return ".";
  return separatore == 0 ? std::string("/") : percorso.substr(0, separatore);
}

}  // namespace

bool tieni_cartella(const std::string& cartella) {
  lascia_cartella();
  // The lock belongs to the folder's own open description: the system drops
  // it when the process ends, and nothing of it stays in the folder. Where a
  // class of users may write and search the folder but not list it (mode
  // 0333, 0730...), a run of that class cannot open it so: every run there,
  // whatever its rights (root could open it), holds a lock file of the
  // folder instead, so that all of them take one and the same lock. The file
  // is removed when the hold ends (a killed run leaves it, and the next one
  // takes it over). One lock per run, never two, so no order to keep.
  struct stat st;
  if (stat(cartella.c_str(), &st) != 0) return false;
  int fd = -1;
  if (elencata_da_chi_scrive(st.st_mode)) {
    fd = open(cartella.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0 && errno != EACCES) return false;
  }
  if (fd >= 0) {
    if (blocca(fd) != 0 || fstat(fd, &st) != 0) {
      close(fd);
      return false;
    }
  } else {
    file_di_tenuta = unisci(cartella, nome_di_tenuta);
    fd = tieni_file(file_di_tenuta);
    if (fd < 0) {
      file_di_tenuta.clear();
      return false;
    }
  }
  cartella_tenuta = fd;
  dispositivo_tenuto = st.st_dev;
  voce_tenuta = st.st_ino;
  return true;
}

void lascia_cartella() {
  if (cartella_tenuta < 0) return;
  // Removed while still held: a run that waits on it then finds that the
  // folder's lock file is another, or none.
  if (!file_di_tenuta.empty()) unlink(file_di_tenuta.c_str());
  file_di_tenuta.clear();
  close(cartella_tenuta);
  cartella_tenuta = -1;
}

namespace os {

void cancella_temporanei(const std::string& percorso) {
  const size_t separatore = percorso.find_last_of('/');
  if (cartella_tenuta < 0 || separatore == std::string::npos) return;
  struct stat st;
  if (stat(cartella_di(percorso).c_str(), &st) != 0 || st.st_dev != dispositivo_tenuto ||
      st.st_ino != voce_tenuta) {
    return;
  }
  const std::string_view nome = std::string_view(percorso).substr(separatore + 1);
  if (file_di_tenuta.empty()) {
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
      if (nome_temporaneo_di(voce->d_name, nome) &&
          fstatat(dirfd(d), voce->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode)) {
        unlinkat(dirfd(d), voce->d_name, 0);
      }
    }
    closedir(d);
    return;
  }
  // A folder that cannot be listed: every name FileNuovo::apri() makes is
  // tried in turn.
  std::string temporaneo = percorso;
  temporaneo.append(".~");
  const size_t base = temporaneo.size();
  for (unsigned numero = 0; numero < 100; ++numero) {
    temporaneo.resize(base);
    if (numero >= 10) temporaneo += static_cast<char>('0' + numero / 10);
    temporaneo += static_cast<char>('0' + numero % 10);
    if (lstat(temporaneo.c_str(), &st) == 0 && S_ISREG(st.st_mode)) unlink(temporaneo.c_str());
  }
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

bool forza(std::FILE* file) {
#ifdef __linux__
  // The data and what it takes to find it; the times may wait.
  return fdatasync(fileno(file)) == 0;
#else
  return fsync(fileno(file)) == 0;
#endif
}

bool rinomina_sopra(const std::string& da, const std::string& a) {
  return rename(da.c_str(), a.c_str()) == 0;
}

bool forza_cartella(const std::string& a) {
  // A folder that cannot be opened for reading has its whole file system
  // synced instead, through the file itself.
  int fd = open(cartella_di(a).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    const bool ok = fsync(fd) == 0;
    close(fd);
    return ok;
  }
  fd = open(a.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
#ifdef __linux__
  const bool ok = syncfs(fd) == 0;
#else
  const bool ok = fsync(fd) == 0;
#endif
  close(fd);
  return ok;
}

}  // namespace os

}  // namespace file_sistema
