/*
 * Scans the guide once for the scenario's name line, then gathers the block after it, cutting four
 * spaces of indent.
 */
#include "tools/tests/guide_blocks.h"

#include <fstream>

namespace tool_test {

std::string guide_file(const std::string& name) {
  std::ifstream in(GUIDE_DOC_PATH);
  std::string line;
  std::string text;
  bool inside = false;
  while (std::getline(in, line)) {
    if (line == "`" + name + "`:") {
      inside = true;
      continue;
    }
    if (!inside) continue;
    if (line.empty()) {
      if (!text.empty()) text += "\r\n";
      continue;
    }
    // Prose before the block is skipped; after the first gathered line, it ends the block.
    if (!line.starts_with("    ")) {
      if (!text.empty()) break;
      continue;
    }
    text += line.substr(4) + "\r\n";
  }
  // Blank lines after the last line are not the scenario's.
  while (text.ends_with("\r\n\r\n")) text.resize(text.size() - 2);
  return text;
}

}  // namespace tool_test
