#include "tools/tests/windows_comparison.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <map>
#include <memory>
#include <thread>

#include "model/utf8.h"
#include "tests/support/files.h"
#include "tools/system/temp_folder.h"
#include "tools/system/text_encoding.h"

namespace fs = std::filesystem;

namespace tool_test {

namespace {

std::string environment_value(const char* name, const char* otherwise) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? value : otherwise;
}

// Wine keeps the names on disk as UTF-8 only under a UTF-8 locale; its own
// messages would go into the outputs compared.
std::vector<std::string> wine_command(const std::vector<std::string>& environment) {
  std::vector<std::string> command = {"LC_ALL=C.UTF-8", "WINEDEBUG=-all"};
  command.insert(command.end(), environment.begin(), environment.end());
  command.push_back(environment_value("WINE", "wine"));
  command.push_back(windows_tool());
  return command;
}

void replace_all(std::string& text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

// The temporary folders of this process that the arguments name: the
// folders a run may read and write.
std::vector<std::string> named_folders(const std::vector<std::string>& words) {
  const std::string start =
      (fs::temp_directory_path() / ("scenario-" + std::to_string(getpid()) + "-")).string();
  std::vector<std::string> folders;
  for (const std::string& word : words) {
    for (size_t at = word.find(start); at != std::string::npos; at = word.find(start, at + 1)) {
      const std::string folder = word.substr(at, start.size() + 6);
      if (std::find(folders.begin(), folders.end(), folder) == folders.end() &&
          fs::is_directory(folder)) {
        folders.push_back(folder);
      }
    }
  }
  return folders;
}

// Name -> bytes of every file under a folder (a folder's own entry "/"),
// names read as wine writes them: an 8-bit name of the Linux tool as
// Windows-1252.
std::map<std::string, std::string> tree(const std::string& folder) {
  std::map<std::string, std::string> files;
  std::error_code ec;
  for (auto i = fs::recursive_directory_iterator(folder, ec); !ec && i != end(i); i.increment(ec)) {
    std::string name = fs::relative(i->path(), folder).string();
    if (!is_utf8(name)) name = in_utf8(name);
    if (i->is_directory()) {
      files[name + "/"] = "";
    } else if (i->is_symlink()) {
      files[name] = "-> " + fs::read_symlink(i->path()).string();
    } else {
      files[name] = read_file(i->path().string());
    }
  }
  return files;
}

// A page that a run writes for a person, which names the descriptions by
// their paths: compared as what a user reads. Every other file (the
// compiled files, the descriptions, the import's reports) byte for byte.
bool read_as_text(const std::string& name) { return name.ends_with(".html"); }

// What a user reads, with the differences that do not count taken away:
// Windows line ends, wine's drive letter of the Linux root, backslashes for
// slashes (JSON's escaped ones too), and the copies' paths for the originals'.
std::string as_seen(std::string text,
                    const std::vector<std::pair<std::string, std::string>>& back) {
  replace_all(text, "\r\n", "\n");
  replace_all(text, "Z:\\", "\\");
  replace_all(text, "Z:/", "/");
  replace_all(text, "\\\\", "/");
  replace_all(text, "\\", "/");
  for (const auto& [copy, original] : back) replace_all(text, copy, original);
  return text;
}

std::string joined(const std::vector<std::string>& words) {
  std::string line = "scenario";
  for (const std::string& word : words) line += " " + word;
  return line;
}

std::atomic<int> runs_compared{0};

}  // namespace

int compared_runs() { return runs_compared; }

const std::string& windows_tool() {
  static const std::string exe = environment_value("SCENARIO_EXE", "");
  return exe;
}

Outcome run_windows_tool(const std::vector<std::string>& args, const std::string& working_folder,
                         const std::vector<std::string>& environment, const std::string& input) {
  TempFolder feed;
  write_plain_file(feed / "input", input);
  std::vector<std::string> command = wine_command(environment);
  command.insert(command.end(), args.begin(), args.end());
  return run("/usr/bin/env", command, working_folder, feed / "input");
}

Outcome run_compared(const std::vector<std::string>& args, const std::string& working_folder) {
  std::vector<std::string> words = args;
  words.push_back(working_folder);
  // Each folder's copy is a temporary folder too, its path as long as the
  // original's.
  const std::vector<std::string> originals = named_folders(words);
  std::vector<std::unique_ptr<TempFolder>> copies;
  std::vector<std::pair<std::string, std::string>> back;
  for (const std::string& original : originals) {
    copies.push_back(std::make_unique<TempFolder>());
    fs::copy(original, copies.back()->path(),
             fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    back.emplace_back(copies.back()->path(), original);
  }
  std::vector<std::string> windows_args = args;
  std::string windows_folder = working_folder;
  for (const auto& [copy, original] : back) {
    for (std::string& word : windows_args) replace_all(word, original, copy);
    replace_all(windows_folder, original, copy);
  }

  // What the Windows run throws (a run that did not end within the time limit
  // among others) reaches the test, which fails with its name, rather than
  // ending the whole process from the thread.
  Outcome on_windows;
  std::exception_ptr windows_failure;
  std::thread windows([&] {
    try {
      on_windows = run_windows_tool(windows_args, windows_folder);
    } catch (...) {
      windows_failure = std::current_exception();
    }
  });
  Outcome on_linux = run(SCENARIO_PATH, args, working_folder);
  windows.join();
  if (windows_failure) std::rethrow_exception(windows_failure);
  // Under load, wine now and then ends a program that it never started, with
  // status 1 and not a word on either stream; the tool never fails so when the
  // Linux one does not. Such a run is run once more, on the same copies: what
  // the first left there shows as a difference.
  auto silent = [](const Outcome& o) { return o.status == 1 && o.out.empty() && o.err.empty(); };
  if (silent(on_windows) && !silent(on_linux)) {
    std::fprintf(stderr, "warning: wine ended scenario.exe without a word; the run is repeated\n");
    on_windows = run_windows_tool(windows_args, windows_folder);
  }

  ++runs_compared;
  SCOPED_TRACE("scenario.exe under wine, against the Linux tool: " + joined(args));
  EXPECT_EQ(on_windows.status, on_linux.status) << "the exit status differs";
  EXPECT_EQ(as_seen(on_windows.out, back), as_seen(on_linux.out, {}))
      << "the standard output differs";
  EXPECT_EQ(as_seen(on_windows.err, back), as_seen(on_linux.err, {}))
      << "the standard error differs";
  for (size_t i = 0; i < originals.size(); ++i) {
    const auto expected = tree(originals[i]);
    const auto found = tree(copies[i]->path());
    for (const auto& [name, bytes] : expected) {
      auto seen = found.find(name);
      if (seen == found.end()) {
        ADD_FAILURE() << "scenario.exe did not leave " << name << " in " << originals[i];
      } else if (seen->second != bytes &&
                 !(read_as_text(name) && as_seen(seen->second, back) == as_seen(bytes, {}))) {
        ADD_FAILURE() << name << " in " << originals[i] << " differs: " << seen->second.size()
                      << " bytes against " << bytes.size();
      }
    }
    for (const auto& [name, bytes] : found) {
      if (expected.count(name) == 0) {
        ADD_FAILURE() << "scenario.exe left " << name << ", which the Linux tool did not, in "
                      << originals[i];
      }
    }
  }
  return on_linux;
}

}  // namespace tool_test
