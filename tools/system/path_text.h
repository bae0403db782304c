// Paths as the tool holds them: UTF-8 text, on Windows as on Linux (the tool
// runs with the UTF-8 code page there, so its arguments and the file
// functions of the core speak UTF-8). The C++ library's paths take narrow text
// on Windows in another encoding, so every path crosses to and from
// std::filesystem through these two.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

inline std::filesystem::path as_path(std::string_view text) {
#ifdef _WIN32
  return std::filesystem::path(std::u8string(text.begin(), text.end()));
#else
  return std::filesystem::path(std::string(text));
#endif
}

inline std::string as_text(const std::filesystem::path& path) {
#ifdef _WIN32
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
#else
  return path.string();
#endif
}

// The path of the file named name (a plain name, UTF-8) in folder. (The
// core's file_sistema::unisci takes a name of the package, in Windows-1252.)
inline std::string joined_path(std::string_view folder, std::string_view name) {
  return as_text(as_path(folder) / as_path(name));
}
