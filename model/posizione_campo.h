// Where a field of a description starts: the readers record it with every
// fault and every warning, for the authoring tools' diagnostics.
#pragma once

#include <cstdint>

// Where a field starts in its description, counted from 1; 0 for none.
struct PosizioneCampo {
  int32_t riga = 0;
  int32_t colonna = 0;
};
