#include "tools/lsp/editor_text.h"

#include <algorithm>

#include "tools/lsp/code_points.h"
#include "tools/system/text_encoding.h"

namespace {

// The bytes 0x80-0x9F that Windows-1252 gives no character: a file in
// Windows-1252 shows them so in any editor, Latin-1 or not.
bool undefined_in_windows_1252(uint32_t code) {
  return code == 0x81 || code == 0x8D || code == 0x8F || code == 0x90 || code == 0x9D;
}

}  // namespace

Encoded editor_text_for_compile(std::string_view utf8) {
  using Kind = Unencodable::Kind;
  Encoded encoded;
  encoded.bytes.reserve(utf8.size());
  bool replaced = false;
  bool read_as_latin_1 = false;
  std::vector<Unencodable> not_in_latin_1;
  int line = 0;
  int character = 0;
  size_t at = 0;
  while (at < utf8.size()) {
    // Plain ASCII, most of a description, is its own byte.
    const char c = utf8[at];
    if (static_cast<unsigned char>(c) < 0x80 && c != '\n' && c != '\r') {
      encoded.bytes += c;
      ++character;
      ++at;
      continue;
    }
    const size_t start = at;
    const uint32_t code = next_code_point(utf8, at);
    const Unencodable here{Kind::no_form, line, character, utf16_width(code), code};
    // A byte that is not UTF-8 has no character to carry over.
    auto byte =
        code == bad_code_point ? std::nullopt : in_windows_1252(utf8.substr(start, at - start));
    if (code >= 0x80 && code <= 0x9F) {
      encoded.bytes += static_cast<char>(code);
      if (!read_as_latin_1 && !undefined_in_windows_1252(code)) {
        read_as_latin_1 = true;
        encoded.unencodable.push_back(here);
        encoded.unencodable.back().kind = Kind::read_as_latin_1;
      }
    } else if (code == 0xFFFD) {
      encoded.bytes += '?';
      if (!replaced) {
        replaced = true;
        encoded.unencodable.push_back(here);
        encoded.unencodable.back().kind = Kind::replaced;
      }
    } else if (byte && byte->size() == 1) {
      encoded.bytes += *byte;
      const auto value = static_cast<unsigned char>((*byte)[0]);
      if (code > 0xFF && value >= 0x80 && value <= 0x9F) {
        not_in_latin_1.push_back(here);
        not_in_latin_1.back().kind = Kind::latin_1_lost;
      }
    } else {
      encoded.bytes += '?';
      encoded.unencodable.push_back(here);
    }
    character += utf16_width(code);
    // Lines end at CR LF, a lone LF or a lone CR.
    const bool cr_lf = code == '\r' && at < utf8.size() && utf8[at] == '\n';
    if ((code == '\n' || code == '\r') && !cr_lf) {
      ++line;
      character = 0;
    }
  }
  if (read_as_latin_1) {
    encoded.unencodable.insert(encoded.unencodable.end(), not_in_latin_1.begin(),
                               not_in_latin_1.end());
    std::stable_sort(encoded.unencodable.begin(), encoded.unencodable.end(),
                     [](const Unencodable& a, const Unencodable& b) {
                       return a.line != b.line ? a.line < b.line : a.character < b.character;
                     });
  }
  return encoded;
}
