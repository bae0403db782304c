// What "scenario dump" does with a file that an author hands it, which may be
// any bytes: the input's first byte chooses the compiled file it is read as
// (the plan, the station table or the track cells), the rest is the file.
//
// Invariants: a decoder either refuses the bytes with a message or decodes
// them whole, and then every readable form of them (text, JSON, CSV) can be
// written; the JSON is UTF-8 throughout; a plan's two series are as long as
// each other.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "tools/compiled/compiled_files.h"
#include "tools/dump/dump.h"

namespace {

void refused(bool decoded, const std::string& error) {
  if (!decoded && error.empty()) invariant_broken("a file refused without a message");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t n) {
  if (n == 0) return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, n - 1);
  std::ostringstream out;
  std::string error;
  switch (data[0] % 3) {
    case 0: {
      DecodedPlan plan;
      const bool decoded = decode_plan(bytes, plan, &error);
      refused(decoded, error);
      if (!decoded) break;
      if (plan.x.size() != plan.y.size()) invariant_broken("a plan's series of unequal lengths");
      plan_text(out, plan);
      plan_csv(out, plan);
      (void)plan_json(plan).dump();
      break;
    }
    case 1: {
      StationTable table{};
      const bool decoded = decode_stations(bytes, table, &error);
      refused(decoded, error);
      if (!decoded) break;
      stations_text(out, table);
      stations_csv(out, table);
      (void)stations_json(table).dump();
      break;
    }
    default: {
      std::vector<tratto> cells;
      const bool decoded = decode_cells(bytes, cells, &error);
      refused(decoded, error);
      if (!decoded) break;
      // The cells alone, as dump shows a cell file by itself, and beside a
      // table of empty records, whose names the marks would show.
      const StationTable stations{};
      cells_text(out, cells, nullptr);
      cells_text(out, cells, &stations);
      cells_csv(out, cells);
      (void)cells_json(cells, nullptr).dump();
      (void)cells_json(cells, &stations).dump();
      break;
    }
  }
  return 0;
}
