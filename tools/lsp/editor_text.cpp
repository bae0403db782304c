#include "tools/lsp/editor_text.h"

#include "tools/lsp/code_points.h"
#include "tools/system/text_encoding.h"

Encoded editor_text_for_compile(std::string_view utf8) {
  Encoded encoded;
  encoded.bytes.reserve(utf8.size());
  int line = 0;
  int character = 0;
  size_t at = 0;
  while (at < utf8.size()) {
    const size_t start = at;
    const uint32_t code = next_code_point(utf8, at);
    // A byte that is not UTF-8 has no character to carry over.
    auto byte =
        code == bad_code_point ? std::nullopt : in_windows_1252(utf8.substr(start, at - start));
    if (byte && byte->size() == 1) {
      encoded.bytes += *byte;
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
