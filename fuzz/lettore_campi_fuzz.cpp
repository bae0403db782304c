// The field reader alone. The input's last bytes (taken by the fuzzer's data
// provider from the end) choose a cycle of read kinds: text, 32-bit, 16-bit
// or 8-bit number; the rest is the description. The reads run in that cycle
// until the end of the description or the failure state.
//
// Invariants: every read that does not fail consumes at least one character,
// so the loop ends within as many reads as the text has characters; once the
// failure state is set, reads leave their targets unchanged; field positions
// never move backwards; a text holds a line end exactly when the reader told
// its listener that the field ran across lines, at the field's start.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "reader/lettore_campi.h"

namespace {

enum ReadKind : uint8_t { text, n32, n16, n8 };

bool starts_before(PosizioneCampo a, PosizioneCampo b) {
  return a.riga < b.riga || (a.riga == b.riga && a.colonna < b.colonna);
}

// Keeps the last quoted field told as running across lines.
class Listener : public Osservatore {
 public:
  void avviso(Avviso, Sorgente, PosizioneCampo dove, std::string_view) override {
    told = true;
    where = dove;
  }
  bool told = false;
  PosizioneCampo where;
};

void read_text(LettoreCampi& reader, Listener& listener) {
  std::string t = "placeholder";
  listener.told = false;
  reader.testo(t);
  if (reader.fallita()) return;
  if (listener.told != (t.find_first_of("\r\n") != std::string::npos))
    invariant_broken("a text with a line end and what the listener was told disagree");
  if (listener.told && (listener.where.riga != reader.posizione().riga ||
                        listener.where.colonna != reader.posizione().colonna))
    invariant_broken("a quoted field was told at another place than its start");
}

void read_one(LettoreCampi& reader, Listener& listener, ReadKind kind) {
  switch (kind) {
    case text:
      read_text(reader, listener);
      break;
    case n32: {
      int32_t v = 0;
      reader.numero(v);
      break;
    }
    case n16: {
      int16_t v = 0;
      reader.numero(v);
      break;
    }
    case n8: {
      uint8_t v = 0;
      reader.numero(v);
      break;
    }
  }
}

void check_reads_after_failure(LettoreCampi& reader) {
  std::string t = "untouched";
  int32_t a = 7;
  int16_t b = 7;
  uint8_t c = 7;
  reader.testo(t);
  reader.numero(a);
  reader.numero(b);
  reader.numero(c);
  if (t != "untouched" || a != 7 || b != 7 || c != 7)
    invariant_broken("a read after a failure changed its target");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t n) {
  FuzzedDataProvider provider(data, n);
  std::vector<ReadKind> cycle(provider.ConsumeIntegralInRange<size_t>(1, 8));
  for (auto& k : cycle) k = static_cast<ReadKind>(provider.ConsumeIntegralInRange<uint8_t>(0, 3));
  std::string description = provider.ConsumeRemainingBytesAsString();
  const size_t characters = description.size();

  bool failed = false;
  LettoreCampi reader(failed);
  Listener listener;
  reader.ascolta(&listener, Sorgente{});
  reader.apri_testo(std::move(description));
  size_t reads = 0;
  PosizioneCampo last;
  while (!reader.fine() && !failed) {
    if (reads > characters) invariant_broken("reads that consume nothing");
    read_one(reader, listener, cycle[reads % cycle.size()]);
    ++reads;
    if (starts_before(reader.posizione(), last))
      invariant_broken("a field starts before the one read before it");
    last = reader.posizione();
  }
  if (!failed) {
    // Reading when no character is left is a failure.
    read_one(reader, listener, cycle[reads % cycle.size()]);
    if (!failed) invariant_broken("a read past the end did not fail");
  }
  check_reads_after_failure(reader);
  reader.chiudi();
  return 0;
}
