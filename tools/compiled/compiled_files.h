// Bounded readers of the three compiled files, which the core only writes:
// every length is checked against what is left, and a file that does not
// decode whole is refused with the offset where it breaks.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/tipi.h"

// One element of the ground plan: type code 0 (empty), 2 (16-bit integer) or
// 5 (double), and its value.
struct TaggedValue {
  uint16_t tag = 0;
  double value = 0;
};

struct DecodedPlan {
  std::vector<TaggedValue> x;  // points 0 to E
  std::vector<TaggedValue> y;
};

using StationTable = std::array<stazione, numero_record>;

bool decode_plan(std::string_view bytes, DecodedPlan& plan, std::string* error);
bool decode_stations(std::string_view bytes, StationTable& table, std::string* error);
bool decode_cells(std::string_view bytes, std::vector<tratto>& cells, std::string* error);

// Which compiled file a name is: by its suffix.
enum class CompiledKind { plan, stations, cells, other };
CompiledKind compiled_kind(std::string_view file_name);
