#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

#include "model/memoria_os.h"

namespace memoria::os {

void* riserva_blocco(size_t byte) {
#ifdef MADV_HUGEPAGE
  constexpr size_t pagina_grande = size_t{2} << 20;
  if (byte >= pagina_grande) {
    void* blocco = nullptr;
    if (posix_memalign(&blocco, pagina_grande, byte) != 0) return nullptr;
    // Only the whole large pages: the tail stays in small pages, so that the
    // memory in use is no more than the block.
    madvise(blocco, byte & ~(pagina_grande - 1), MADV_HUGEPAGE);
    return blocco;
  }
#endif
  return std::malloc(byte);
}

bool prepara_qualcosa() {
#ifdef MADV_POPULATE_WRITE
  return true;
#else
  return false;
#endif
}

void prepara(const void* inizio, size_t byte) {
#ifdef MADV_POPULATE_WRITE
  // From the start of the page that holds inizio.
  const size_t pagina = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  const size_t scarto = reinterpret_cast<uintptr_t>(inizio) & (pagina - 1);
  char* da = const_cast<char*>(static_cast<const char*>(inizio)) - scarto;
  // A failure (an older system) only leaves the pages to their first write.
  madvise(da, byte + scarto, MADV_POPULATE_WRITE);
#else
  (void)inizio;
  (void)byte;
#endif
}

void libera_blocco(void* blocco) { std::free(blocco); }

}  // namespace memoria::os
