#include <cstdlib>

#include "model/memoria_os.h"

namespace memoria::os {

// Large pages on Windows need a privilege that a driver's account lacks.
void* riserva_blocco(size_t byte) { return std::malloc(byte); }

void libera_blocco(void* blocco) { std::free(blocco); }

}  // namespace memoria::os
