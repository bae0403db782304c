// Placeholder: to be built.
#include "reader/lettore_campi.h"
