#include "tools/lsp/windows1252.h"

#include <map>

#include "model/utf8.h"
#include "tools/lsp/code_points.h"

namespace {

// The code page read backwards from the tools' own conversion to UTF-8.
const std::map<uint32_t, char>& bytes_of_code_points() {
  static const std::map<uint32_t, char> table = [] {
    std::map<uint32_t, char> map;
    for (int byte = 0; byte < 256; ++byte) {
      const std::string utf8 = in_utf8(std::string(1, static_cast<char>(byte)));
      size_t at = 0;
      map[next_code_point(utf8, at)] = static_cast<char>(byte);
    }
    return map;
  }();
  return table;
}

}  // namespace

Encoded in_windows1252(std::string_view utf8) {
  const auto& table = bytes_of_code_points();
  Encoded encoded;
  encoded.bytes.reserve(utf8.size());
  int line = 0;
  int character = 0;
  size_t at = 0;
  while (at < utf8.size()) {
    const uint32_t code = next_code_point(utf8, at);
    auto found = table.find(code);
    if (found != table.end()) {
      encoded.bytes += found->second;
    } else {
      encoded.bytes += '?';
      encoded.unencodable.push_back({line, character, utf16_width(code), code});
    }
    character += utf16_width(code);
    // Lines end at CR LF, a lone LF or a lone CR.
    const bool cr_lf = code == '\r' && at < utf8.size() && utf8[at] == '\n';
    if ((code == '\n' || code == '\r') && !cr_lf) {
      ++line;
      character = 0;
    }
  }
  return encoded;
}
