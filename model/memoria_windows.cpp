#include "model/memoria_os.h"

namespace memoria::os {

// Large pages on Windows need a privilege that a driver's account lacks.
void chiedi_pagine_grandi(void*, size_t) {}

}  // namespace memoria::os
