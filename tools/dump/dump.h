// The readable forms of the three compiled files: text, JSON and CSV.
#pragma once

#include <nlohmann/json.hpp>
#include <ostream>
#include <vector>

#include "tools/compiled/compiled_files.h"

void stations_text(std::ostream& out, const StationTable& table);
nlohmann::json stations_json(const StationTable& table);
void stations_csv(std::ostream& out, const StationTable& table);

// stations, when given, names the records that station marks and sign boards
// refer to.
void cells_text(std::ostream& out, const std::vector<tratto>& cells, const StationTable* stations);
nlohmann::json cells_json(const std::vector<tratto>& cells, const StationTable* stations);
void cells_csv(std::ostream& out, const std::vector<tratto>& cells);

void plan_text(std::ostream& out, const DecodedPlan& plan);
nlohmann::json plan_json(const DecodedPlan& plan);
void plan_csv(std::ostream& out, const DecodedPlan& plan);
