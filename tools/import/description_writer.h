// The two descriptions of an imported line, as an author would write them:
// CR LF line ends, Windows-1252 names, each section headed as in the guide.
#pragma once

#include <string>

#include "tools/import/imported_line.h"

std::string line_description(const ImportedLine& line);
std::string train_description(const ImportedLine& line);
