// A fresh private folder under the system's temporary folder, removed with all
// it holds when the object goes. The tools compile and extract there, so that
// an author's own files are never touched.
#pragma once

#include <string>

class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& path() const { return path_; }

 private:
  std::string path_;
};
