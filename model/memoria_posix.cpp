#include <sys/mman.h>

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

void libera_blocco(void* blocco) { std::free(blocco); }

}  // namespace memoria::os
