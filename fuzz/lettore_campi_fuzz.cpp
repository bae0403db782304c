// The field reader alone. The input's last bytes (taken by the fuzzer's data
// provider from the end) choose a cycle of read kinds: text, 32-bit, 16-bit
// or 8-bit number; the rest is the description. The reads run in that cycle
// until the end of the description or the failure state.
//
// Invariants: every read that does not fail consumes at least one character,
// so the loop ends within as many reads as the text has characters; once the
// failure state is set, reads leave their targets unchanged; field positions
// never move backwards.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "reader/lettore_campi.h"

namespace {

enum Lettura : uint8_t { testo, n32, n16, n8 };

bool prima(PosizioneCampo a, PosizioneCampo b) {
  return a.riga < b.riga || (a.riga == b.riga && a.colonna < b.colonna);
}

void leggi(LettoreCampi& lettore, Lettura tipo) {
  switch (tipo) {
    case testo: {
      std::string t = "segnaposto";
      lettore.testo(t);
      break;
    }
    case n32: {
      int32_t v = 0;
      lettore.numero(v);
      break;
    }
    case n16: {
      int16_t v = 0;
      lettore.numero(v);
      break;
    }
    case n8: {
      uint8_t v = 0;
      lettore.numero(v);
      break;
    }
  }
}

void dopo_la_fallita(LettoreCampi& lettore) {
  std::string t = "intatto";
  int32_t a = 7;
  int16_t b = 7;
  uint8_t c = 7;
  lettore.testo(t);
  lettore.numero(a);
  lettore.numero(b);
  lettore.numero(c);
  if (t != "intatto" || a != 7 || b != 7 || c != 7)
    rotto("a read after a failure changed its target");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dati, size_t n) {
  FuzzedDataProvider fornitore(dati, n);
  std::vector<Lettura> ciclo(fornitore.ConsumeIntegralInRange<size_t>(1, 8));
  for (auto& l : ciclo) l = static_cast<Lettura>(fornitore.ConsumeIntegralInRange<uint8_t>(0, 3));
  std::string descrizione = fornitore.ConsumeRemainingBytesAsString();
  const size_t caratteri = descrizione.size();

  bool fallita = false;
  LettoreCampi lettore(fallita);
  lettore.apri_testo(std::move(descrizione));
  size_t letture = 0;
  PosizioneCampo ultima;
  while (!lettore.fine() && !fallita) {
    if (letture > caratteri) rotto("reads that consume nothing");
    leggi(lettore, ciclo[letture % ciclo.size()]);
    ++letture;
    if (prima(lettore.posizione(), ultima)) rotto("a field starts before the one read before it");
    ultima = lettore.posizione();
  }
  if (!fallita) {
    // Reading when no character is left is a failure.
    leggi(lettore, ciclo[letture % ciclo.size()]);
    if (!fallita) rotto("a read past the end did not fail");
  }
  dopo_la_fallita(lettore);
  lettore.chiudi();
  return 0;
}
