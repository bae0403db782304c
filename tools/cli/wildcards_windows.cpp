#include <windows.h>

#include <algorithm>

#include "tools/cli/wildcards.h"
#include "tools/system/text_encoding.h"

// The C runtime's own expansion is left off: it gives the names in the
// folder's order, which is not the shell's.
extern "C" {
int _dowildcard = 0;  // NOLINT: the C runtime's own name
}

namespace {

std::wstring wide(const std::string& text) {
  const int n =
      MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring out(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n);
  return out;
}

std::string narrow(const wchar_t* text) {
  const int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(n > 0 ? n - 1 : 0), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), n, nullptr, nullptr);
  return out;
}

// The length of the UTF-8 character that starts with byte c.
size_t character_length(unsigned char c) { return c < 0xC0 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4; }

// Whether name matches pattern (* any run of characters, ? one character),
// letter case aside as in a Windows folder. Both in lower case already. The
// folder's own search also matches the short 8.3 names of the files, which
// the author never wrote: this test leaves those out.
bool matches(std::string_view name, std::string_view pattern) {
  if (pattern.empty()) return name.empty();
  if (pattern[0] == '*') {
    for (size_t at = 0;;
         at = std::min(name.size(), at + character_length(static_cast<unsigned char>(name[at])))) {
      if (matches(name.substr(at), pattern.substr(1))) return true;
      if (at >= name.size()) return false;
    }
  }
  if (name.empty()) return false;
  if (pattern[0] == '?') {
    const size_t length =
        std::min(name.size(), character_length(static_cast<unsigned char>(name[0])));
    return matches(name.substr(length), pattern.substr(1));
  }
  return name[0] == pattern[0] && matches(name.substr(1), pattern.substr(1));
}

std::vector<std::string> expanded(const std::string& arg) {
  const size_t separator = arg.find_last_of("\\/:");
  const std::string folder = separator == std::string::npos ? "" : arg.substr(0, separator + 1);
  const std::string pattern = arg.substr(folder.size());
  // As in the shell, only the last part of a path is a pattern.
  if (pattern.find_first_of("*?") == std::string::npos ||
      folder.find_first_of("*?") != std::string::npos) {
    return {arg};
  }
  const std::string wanted = letters_in_lower_case(pattern);
  std::vector<std::string> names;
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW(wide(arg).c_str(), &found);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      const std::string name = narrow(found.cFileName);
      // A name that starts with a dot is matched only by a pattern that
      // does, as in the shell; "." and ".." never.
      if (name == "." || name == ".." || (name[0] == '.' && pattern[0] != '.')) continue;
      if (matches(letters_in_lower_case(name), wanted)) names.push_back(folder + name);
    } while (FindNextFileW(search, &found) != 0);
    FindClose(search);
  }
  if (names.empty()) return {arg};
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

std::vector<std::string> with_patterns_expanded(const std::vector<std::string>& args) {
  std::vector<std::string> out;
  for (const std::string& arg : args) {
    for (std::string& name : expanded(arg)) out.push_back(std::move(name));
  }
  return out;
}
