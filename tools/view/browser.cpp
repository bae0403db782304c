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

#else

extern char** environ;

bool open_in_browser(const std::string& url) {
  std::string program = "xdg-open";
  char* arguments[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
  pid_t child = 0;
  if (posix_spawnp(&child, "xdg-open", nullptr, nullptr, arguments, environ) != 0) return false;
  // xdg-open hands the address to the browser and ends; a thread waits for
  // it so that it leaves no zombie behind.
  int status = 0;
  return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

#endif
