// What each system's face offers for large arrays in memory.
#pragma once

#include <cstddef>

namespace memoria::os {

// Asks the system to back the bytes from inizio with large pages where it
// offers them on request. A hint for an array that is filled once from start
// to end: a fault per large page instead of one per small page. Does nothing
// where the system has no such request.
void chiedi_pagine_grandi(void* inizio, size_t byte);

}  // namespace memoria::os
