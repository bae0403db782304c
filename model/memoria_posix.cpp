#include <sys/mman.h>

#include <cstdint>

#include "model/memoria_os.h"

namespace memoria::os {

void chiedi_pagine_grandi(void* inizio, size_t byte) {
#ifdef MADV_HUGEPAGE
  // The request covers whole small pages; the system uses large ones only
  // where they fit inside.
  constexpr uintptr_t pagina = 4096;
  const uintptr_t base = reinterpret_cast<uintptr_t>(inizio);
  const uintptr_t da = (base + pagina - 1) & ~(pagina - 1);
  const uintptr_t a = (base + byte) & ~(pagina - 1);
  if (a > da) madvise(static_cast<char*>(inizio) + (da - base), a - da, MADV_HUGEPAGE);
#else
  (void)inizio;
  (void)byte;
#endif
}

}  // namespace memoria::os
