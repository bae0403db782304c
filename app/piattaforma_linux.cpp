// Linux face of the package program: the waiting window and the error stop
// are lines on standard error, and the executable is found through /proc.
#include <malloc.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "app/avvio.h"
#include "model/piattaforma.h"

namespace {

void scrivi_errori(const std::string& testo) {
  const char* p = testo.data();
  size_t resto = testo.size();
  while (resto > 0) {
    ssize_t n = write(STDERR_FILENO, p, resto);
    if (n <= 0) return;
    p += n;
    resto -= static_cast<size_t>(n);
  }
}

class PiattaformaLinux : public Piattaforma {
 public:
  void mostra_attesa(const std::string&) override { scrivi_errori("Attendere\n"); }
  // Ends the process at once: nothing after the stop may run or write.
  // The message and its line end go one after the other: joined, they would
  // take memory, which a stop for the lack of it may not have.
  void ferma(const std::string& messaggio, const std::string&) override {
    scrivi_errori(messaggio);
    scrivi_errori("\n");
    _exit(1);
  }
};

// The program's own path, read into a buffer that grows until the whole path
// fits. A path longer than the system can give is reported as such.
std::string percorso_eseguibile(bool& troppo_lungo) {
  std::string percorso(256, '\0');
  for (;;) {
    const ssize_t n = readlink("/proc/self/exe", percorso.data(), percorso.size());
    if (n < 0 && errno == ENAMETOOLONG) troppo_lungo = true;
    if (n <= 0) return std::string();
    if (static_cast<size_t>(n) < percorso.size()) {
      percorso.resize(static_cast<size_t>(n));
      return percorso;
    }
    percorso.resize(2 * percorso.size());
  }
}

// The program lives for a moment and its large blocks follow one another:
// the package, the line description, the ground plan, the write buffers.
// Kept on the heap and never given back, the pages one step frees are taken
// by the next one without new faults; each new page costs more than its
// bytes take to write.
void tieni_la_memoria() {
  mallopt(M_MMAP_THRESHOLD, 64 << 20);
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
  mallopt(M_TOP_PAD, 1 << 20);
}

}  // namespace

int main() {
  PiattaformaLinux piattaforma;
  prepara_fermata(piattaforma);
  tieni_la_memoria();
  // A write beyond the size limit of the process's files fails as a write,
  // with the error stop of a full disk, instead of ending the process.
  signal(SIGXFSZ, SIG_IGN);
  bool troppo_lungo = false;
  const std::string percorso = percorso_eseguibile(troppo_lungo);
  return avvia_pacchetto(piattaforma, percorso, troppo_lungo);
}
