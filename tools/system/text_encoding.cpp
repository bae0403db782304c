/*
 * Checks UTF-8, turns it into Windows-1252 bytes or lower case, and escapes text for XML. The
 * conversions walk the text by sequence_length and look each longer character up in upper_half,
 * where the index plus 0x80 is the Windows-1252 byte. Text that is not UTF-8 passes through
 * in_windows_1252 whole, and through letters_in_lower_case byte by byte.
 */
#include "tools/system/text_encoding.h"

#include <array>

#include "model/caratteri.h"
#include "model/utf8.h"

namespace {

// The length of the UTF-8 sequence that starts at text[at], or 0 when none
// does: a lead byte followed by its continuation bytes, shortest form only,
// no surrogates, nothing past U+10FFFF.
size_t sequence_length(std::string_view text, size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  if (lead < 0x80) return 1;
  // Leads from 0x80 to 0xC1 get 0: they are continuation bytes, or would start an overlong form of
  // an ASCII character.
  size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
  if (length == 0 || lead > 0xF4 || at + length > text.size()) return 0;
  for (size_t i = 1; i < length; ++i) {
    if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) return 0;
  }
  // The lead alone does not rule out every bad form: E0 80 80 is overlong, ED A0 80 a surrogate,
  // and F4 90 80 80 lies past U+10FFFF. A second byte exists, since length is at least 2 here.
  const auto second = static_cast<unsigned char>(text[at + 1]);
  if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second >= 0xA0) ||
      (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second >= 0x90)) {
    return 0;
  }
  return length;
}

// The UTF-8 form of each byte from 0x80 on, as in_utf8 gives it.
const std::array<std::string, 128>& upper_half() {
  // Built once, at the first call; later calls share it.
  static const std::array<std::string, 128> forms = [] {
    std::array<std::string, 128> f;
    for (int b = 0x80; b <= 0xFF; ++b) f[b - 0x80] = in_utf8(std::string(1, static_cast<char>(b)));
    return f;
  }();
  return forms;
}

}  // namespace

bool is_utf8(std::string_view text) {
  for (size_t at = 0; at < text.size();) {
    const size_t length = sequence_length(text, at);
    if (length == 0) return false;
    at += length;
  }
  return true;
}

std::optional<std::string> in_windows_1252(std::string_view text) {
  if (!is_utf8(text)) return std::string(text);
  std::string bytes;
  for (size_t at = 0; at < text.size();) {
    // Never 0 here, as the whole text was checked above; a 0 would keep the loop from moving on.
    const size_t length = sequence_length(text, at);
    const std::string_view character = text.substr(at, length);
    at += length;
    if (length == 1) {
      bytes += character;
      continue;
    }
    const auto& forms = upper_half();
    size_t b = 0;
    while (b < forms.size() && forms[b] != character) ++b;
    if (b == forms.size()) return std::nullopt;
    // "È" is C3 88 in UTF-8, found at index 0x48, so the byte 0xC8 is written.
    bytes += static_cast<char>(0x80 + b);
  }
  return bytes;
}

std::string letters_in_lower_case(std::string_view text) {
  std::string out;
  for (size_t at = 0; at < text.size();) {
    size_t length = sequence_length(text, at);
    if (length == 0) length = 1;  // a stray byte stays as it is
    const std::string_view character = text.substr(at, length);
    at += length;
    if (length == 1) {
      const auto c = static_cast<unsigned char>(character[0]);
      // A stray byte has length 1 as well, so the test on 0x80 keeps it from being changed as if
      // it were a letter.
      out += c < 0x80 ? static_cast<char>(minuscola(c)) : static_cast<char>(c);
      continue;
    }
    const auto& forms = upper_half();
    size_t b = 0;
    while (b < forms.size() && forms[b] != character) ++b;
    // minuscola works on the byte, not the index: "È" at 0x48 becomes 0xC8, then 0xE8, and
    // forms[0x68] is "è". Its result must stay at 0x80 or above, since the index is not checked.
    out += b == forms.size() ? std::string(character)
                             : forms[minuscola(static_cast<unsigned char>(0x80 + b)) - 0x80];
  }
  return out;
}

std::string xml_escaped(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&apos;";
        break;
      // The cast below matters where char is signed: bytes of a longer UTF-8 character would be
      // negative there, hence below 0x20, and turn into spaces.
      default:
        // Control characters other than tab and line ends are not allowed in XML.
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r') {
          out += ' ';
        } else {
          out += c;
        }
    }
  }
  return out;
}

std::string no_windows_1252_form(const std::string& what, const std::string& name) {
  return what + " \"" + name +
         "\" holds a character that Windows-1252, the character set of packages, does not "
         "have; use letters of Western European languages only";
}

std::string disk_name(std::string_view name) { return in_utf8(name); }
