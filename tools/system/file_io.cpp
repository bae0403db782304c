#include "tools/system/file_io.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "model/file_sistema.h"
#include "tools/system/failure.h"
#include "tools/system/path_text.h"
#include "tools/system/temp_folder.h"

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

namespace {

// How many FolderHold and WorkFolderWrites objects live (the tools write from
// one thread).
int holds = 0;
int work_writes = 0;

// The folder's whole path, as a package in it finds its own folder: on Windows
// the hold's name is made from it.
std::string whole_path(const std::string& folder) {
  std::error_code ec;
  fs::path whole = fs::weakly_canonical(fs::absolute(as_path(folder), ec), ec);
  if (ec) return folder;
  std::string text = as_text(whole);
  while (text.size() > 1 && (text.back() == '/' || text.back() == '\\')) text.pop_back();
  return text;
}

}  // namespace

FolderHold::FolderHold(const std::string& folder) {
  if (holds > 0) throw ToolError(folder + ": a second folder held at once");
  if (!file_sistema::tieni_cartella(whole_path(folder))) {
    throw ToolError(folder +
                    ": cannot be held against other runs writing in it (it can neither be "
                    "opened nor have a lock file made in it, or its file system takes no locks)");
  }
  ++holds;
}

FolderHold::~FolderHold() {
  file_sistema::lascia_cartella();
  --holds;
}

WorkFolderWrites::WorkFolderWrites() {
  if (work_writes++ == 0) file_sistema::scritture_provvisorie(true);
}

WorkFolderWrites::~WorkFolderWrites() {
  if (--work_writes == 0) file_sistema::scritture_provvisorie(false);
}

void write_file(const std::string& path, std::string_view bytes) {
  std::optional<FolderHold> hold;
  if (holds == 0 && work_writes == 0) {
    const fs::path folder = as_path(path).parent_path();
    hold.emplace(folder.empty() ? std::string(".") : as_text(folder));
  }
  file_sistema::FileNuovo file;
  bool written;
  {
    // The temporary file is made and named to the ending signals' clean-up
    // in one step, and leaves it in one step with its rename.
    const EndingWaits made;
    written = file.apri(path);
    if (written) add_output_temporary(file.temporaneo());
  }
  written = written && file.scrivi(bytes.data(), bytes.size());
  const EndingWaits done;
  const std::string temporary = file.temporaneo();
  written = written && file.conferma();
  file.abbandona();
  drop_output_temporary(temporary);
  if (!written) throw ToolError(path + ": cannot be written");
}

bool is_regular_file(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(as_path(path), ec);
}
