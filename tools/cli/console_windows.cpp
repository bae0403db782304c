/*
 * Switches the console's output to UTF-8, tells whether the tool has its console to itself, and
 * waits for a key.
 */
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tools/cli/console.h"

namespace {

bool is_console(HANDLE handle) {
  DWORD mode = 0;
  return GetConsoleMode(handle, &mode) != 0;
}

// Global because atexit takes a plain function, so the lambda that restores the page can capture
// nothing.
UINT own_page = 0;

}  // namespace

void show_utf8_text_in_console() {
  if (!is_console(GetStdHandle(STD_OUTPUT_HANDLE)) && !is_console(GetStdHandle(STD_ERROR_HANDLE))) {
    return;
  }
  own_page = GetConsoleOutputCP();
  SetConsoleOutputCP(CP_UTF8);
  std::atexit([] { SetConsoleOutputCP(own_page); });
}

bool started_from_explorer() {
  const char* forced = std::getenv("SCENARIO_TEST_FROM_EXPLORER");
  if (forced != nullptr && std::strcmp(forced, "1") == 0) return true;
  // A console that a command prompt opened holds the prompt too.
  DWORD processes[2];
  // The call returns the number of attached processes even when the array is too small for them. 1
  // is the tool alone, 2 or more includes another process such as a prompt, and 0 is a failure.
  return GetConsoleProcessList(processes, 2) == 1;
}

void wait_for_a_key() {
  std::fputs("\nPress a key to close this window.\n", stdout);
  std::fflush(stdout);
  HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  if (!is_console(input)) {
    char byte;
    DWORD read = 0;
    ReadFile(input, &byte, 1, &read, nullptr);
    return;
  }
  // A key pressed before the question does not count.
  FlushConsoleInputBuffer(input);
  // Other events, such as a key's release or a mouse move, are read and passed over. A failed read
  // ends the wait.
  for (;;) {
    INPUT_RECORD record;
    DWORD read = 0;
    if (ReadConsoleInputW(input, &record, 1, &read) == 0 || read == 0) return;
    if (record.EventType == KEY_EVENT && record.Event.KeyEvent.bKeyDown) return;
  }
}
