// Checked access to the track cells. Positions at the start of the line and
// the far ends of stretches can give indices before cell 0 or beyond the last
// cell; such an index names no cell, and nothing may be read or written there.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "model/tipi.h"

// The highest index that names a cell: ultimo_tratto, never beyond the array.
inline int64_t ultima_cella(const std::vector<tratto>& tratti, int32_t ultimo_tratto) {
  return std::min<int64_t>(ultimo_tratto, static_cast<int64_t>(tratti.size()) - 1);
}

// The cell with this index, or nullptr when the index names no cell.
inline tratto* cella(std::vector<tratto>& tratti, int32_t ultimo_tratto, int64_t indice) {
  if (indice < 0 || indice > ultima_cella(tratti, ultimo_tratto)) return nullptr;
  return &tratti[static_cast<size_t>(indice)];
}

// A cell that exists and holds nothing but, at most, a mountain marker.
inline bool libera(const tratto* c) { return c != nullptr && libera(*c); }
