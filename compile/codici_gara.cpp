// Placeholder: to be built.
#include "model/form1.h"
int16_t Form1::codice_gara_og() { return 0; }
int32_t Form1::codice_gara_st() { return 0; }
