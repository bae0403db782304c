// Placeholder: to be built.
#include "model/form1.h"
bool Form1::scrivi_profilo(file_sistema::FileNuovo&) const { return false; }
bool Form1::scrivi_stazioni(file_sistema::FileNuovo&) const { return false; }
bool Form1::scrivi_tratti(file_sistema::FileNuovo&) const { return false; }
