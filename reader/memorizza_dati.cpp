// Placeholder: to be built.
#include "model/form1.h"
void Form1::memorizza_dati() {}
