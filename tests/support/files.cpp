#include "tests/support/files.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace fs = std::filesystem;

void write_plain_file(const std::string& path, std::string_view bytes) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!f) throw std::runtime_error("cannot write " + path);
}

bool file_exists(const std::string& path) {
  std::error_code ec;
  // symlink_status looks at the link itself, and with ec a missing path gives false instead of
  // throwing.
  return fs::exists(fs::symlink_status(path, ec));
}

std::vector<std::string> folder_entries(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  // With ec, a folder that cannot be opened gives an end iterator and the loop is skipped;
  // folder_files, subfolders and folder_sizes pass none and throw.
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::map<std::string, std::string> folder_files(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (!entry.is_directory()) {
      files[entry.path().filename().string()] = read_file(entry.path().string());
    }
  }
  return files;
}

std::set<std::string> subfolders(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.is_directory()) names.insert(entry.path().filename().string());
  }
  return names;
}

std::map<std::string, int64_t> folder_sizes(const std::string& folder) {
  std::map<std::string, int64_t> sizes;
  for (const auto& entry : fs::directory_iterator(folder)) {
    sizes[entry.path().filename().string()] =
        entry.is_regular_file() ? static_cast<int64_t>(entry.file_size()) : -1;
  }
  return sizes;
}
