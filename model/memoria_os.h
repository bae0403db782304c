// What each system's face offers for large arrays in memory.
#pragma once

#include <cstddef>

namespace memoria::os {

// A block of byte bytes for an array that is filled once from start to end,
// or nullptr when there is no room. Where the system offers large pages on
// request, the block starts on one and each whole large page inside it is
// backed by one: a fault per large page instead of one per small page.
void* riserva_blocco(size_t byte);

// Whether prepara() does anything on this system.
bool prepara_qualcosa();

// Asks the system to back byte bytes from inizio with memory now, rather
// than at the first write of each page; the contents stay as they are. For
// a thread with time to spare ahead of the one that fills the block. Does
// nothing where the system offers no such request.
void prepara(const void* inizio, size_t byte);

// Gives back a block of riserva_blocco (nullptr does nothing).
void libera_blocco(void* blocco);

}  // namespace memoria::os
