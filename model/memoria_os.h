// What each system's face offers for large arrays in memory.
#pragma once

#include <cstddef>

namespace memoria::os {

// A block of byte bytes for an array that is filled once from start to end,
// or nullptr when there is no room. Where the system offers large pages on
// request, the block starts on one and each whole large page inside it is
// backed by one: a fault per large page instead of one per small page.
void* riserva_blocco(size_t byte);

// Gives back a block of riserva_blocco (nullptr does nothing).
void libera_blocco(void* blocco);

// The deleter of a std::unique_ptr that holds a block of riserva_blocco.
struct LiberaBlocco {
  void operator()(void* blocco) const { libera_blocco(blocco); }
};

}  // namespace memoria::os
