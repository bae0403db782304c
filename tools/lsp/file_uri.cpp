/*
 * Turns the editor's file URI into a normalized path and builds the URI of a neighbour in the same
 * folder. The authority is split from the path before percent escapes are undone, so an escaped
 * slash cannot move the border between them. In the other direction only the new name is encoded,
 * byte by byte.
 */
#include "tools/lsp/file_uri.h"

#include "tools/system/path_text.h"

namespace {

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// An escape without two hex digits stays as written: "%41" gives "A", while "%4" and "%zz" pass
// through unchanged.
std::string percent_decoded(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size()) {
      const int high = hex_digit(text[i + 1]);
      const int low = hex_digit(text[i + 2]);
      if (high >= 0 && low >= 0) {
        out += static_cast<char>(high * 16 + low);
        i += 2;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

bool unreserved(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~';
}

}  // namespace

std::optional<std::string> path_of_file_uri(std::string_view uri) {
  constexpr std::string_view scheme = "file://";
  if (uri.size() < scheme.size() || uri.substr(0, scheme.size()) != scheme) return std::nullopt;
  std::string_view rest = uri.substr(scheme.size());
  const size_t slash = rest.find('/');
  const std::string_view authority = rest.substr(0, slash);
  std::string path = percent_decoded(slash == std::string_view::npos ? "" : rest.substr(slash));
#ifdef _WIN32
  // "/c:/x" is the drive path "c:/x"; a host is a share: "//host/x".
  if (path.size() >= 3 && path[0] == '/' && path[2] == ':') path.erase(0, 1);
  if (!authority.empty()) path = "//" + percent_decoded(authority) + path;
#else
  if (!authority.empty() && authority != "localhost") return std::nullopt;
#endif
  return as_text(as_path(path).lexically_normal());
}

std::string sibling_uri(std::string_view uri, std::string_view name) {
  // Without a slash rfind gives npos, and npos + 1 wraps to 0: the result is then the encoded name
  // alone.
  std::string out(uri.substr(0, uri.rfind('/') + 1));
  static constexpr char digits[] = "0123456789ABCDEF";
  for (char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (unreserved(byte)) {
      out += c;
    } else {
      // High half first: a space, 0x20, becomes "%20"; a UTF-8 character gets one escape for each
      // of its bytes.
      out += '%';
      out += digits[byte >> 4];
      out += digits[byte & 15];
    }
  }
  return out;
}
