/*
 * Loads a whole input file into memory, with a ToolError of its own for a missing path, one that
 * is not a regular file and a failed read.
 */
#include "tools/import/import_input.h"

#include <filesystem>
#include <system_error>

#include "model/file_sistema.h"
#include "tools/failure.h"
#include "tools/path_text.h"

std::string read_input(const std::string& path) {
  std::error_code ec;
  const auto status = std::filesystem::status(as_path(path), ec);
  if (ec || !std::filesystem::exists(status)) throw ToolError(path + ": no such file");
  if (!std::filesystem::is_regular_file(status)) throw ToolError(path + ": not a plain file");
  std::string bytes;
  if (!file_sistema::leggi_tutto(path, bytes)) throw ToolError(path + ": cannot be read");
  return bytes;
}
