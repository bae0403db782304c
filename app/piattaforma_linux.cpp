// Linux face of the package program: the waiting window and the error stop
// are lines on standard error, and the executable is found through /proc.
#include <malloc.h>
#include <unistd.h>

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
  void ferma(const std::string& messaggio, const std::string&) override {
    scrivi_errori(messaggio + "\n");
    _exit(1);
  }
};

std::string percorso_eseguibile() {
  std::string percorso(4096, '\0');
  ssize_t n = readlink("/proc/self/exe", percorso.data(), percorso.size());
  if (n <= 0 || static_cast<size_t>(n) >= percorso.size()) return std::string();
  percorso.resize(static_cast<size_t>(n));
  return percorso;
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
  tieni_la_memoria();
  PiattaformaLinux piattaforma;
  return avvia_pacchetto(piattaforma, percorso_eseguibile());
}
