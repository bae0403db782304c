#include "tools/view/browser.h"

#ifdef _WIN32
#include <windows.h>
// after windows.h
#include <shellapi.h>
#else
#include <spawn.h>
#include <sys/wait.h>
#endif

#ifdef _WIN32

bool open_in_browser(const std::string& url) {
  // The address is plain ASCII.
  std::wstring wide(url.begin(), url.end());
  auto result = reinterpret_cast<intptr_t>(
      ShellExecuteW(nullptr, L"open", wide.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  return result > 32;
}

void reap_browser_starter() {}

#else

extern char** environ;

namespace {

pid_t starter = 0;

}  // namespace

// xdg-open hands the address to the desktop's browser; with some browsers it
// stays until the browser ends, so it is not waited for here.
bool open_in_browser(const std::string& url) {
  std::string program = "xdg-open";
  std::string address = url;
  char* arguments[] = {program.data(), address.data(), nullptr};
  return posix_spawnp(&starter, "xdg-open", nullptr, nullptr, arguments, environ) == 0;
}

void reap_browser_starter() {
  int status = 0;
  if (starter > 0 && waitpid(starter, &status, WNOHANG) == starter) starter = 0;
}

#endif
