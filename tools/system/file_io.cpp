#include "tools/system/file_io.h"

#include <filesystem>
#include <system_error>

#include "model/file_sistema.h"
#include "tools/system/failure.h"
#include "tools/system/path_text.h"

namespace fs = std::filesystem;

std::string read_file(const std::string& path) {
  std::error_code ec;
  auto status = fs::status(as_path(path), ec);
  if (ec || !fs::exists(status)) throw ToolError(path + ": no such file");
  if (!fs::is_regular_file(status)) throw ToolError(path + ": not a plain file");
  std::string bytes;
  if (!file_sistema::leggi_tutto(path, bytes)) throw ToolError(path + ": cannot be read");
  return bytes;
}

void write_file(const std::string& path, std::string_view bytes) {
  file_sistema::FileNuovo file;
  if (!file.apri(path) || !file.scrivi(bytes.data(), bytes.size()) || !file.conferma()) {
    throw ToolError(path + ": cannot be written");
  }
}

bool is_regular_file(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(as_path(path), ec);
}
