// The competition codes: sums over the first characters of the train and
// route names, lower-cased and padded with riempitivo.
#include "model/caratteri.h"
#include "model/form1.h"

namespace {

// Builds the text of the codes in campo: train name, route name, in lower
// case, then riempitivo, so it always has caratteri_codice characters or more.
void testo_dei_codici(Form1& form) {
  form.campo = in_minuscolo(form.tabella_stazioni[record_ripetizione].nome +
                            form.tabella_stazioni[record_sfondi].nome);
  form.campo += riempitivo;
}

int32_t codice(const std::string& testo, int k) {
  return static_cast<unsigned char>(testo[static_cast<size_t>(k)]);
}

}  // namespace

static_assert(caratteri_codice <= static_cast<int>(riempitivo.size()));

int16_t Form1::codice_gara_og() {
  testo_dei_codici(*this);
  int32_t somma = 0;  // at most 16 x 255
  for (int k = 0; k < caratteri_codice; ++k) somma += codice(campo, k);
  return static_cast<int16_t>(somma);
}

int32_t Form1::codice_gara_st() {
  testo_dei_codici(*this);
  int32_t somma = 0;  // at most 255 x (1 + 2 + ... + 16)
  for (int k = 0; k < caratteri_codice; ++k) somma += (k + 1) * codice(campo, k);
  return somma;
}
