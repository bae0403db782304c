/*
 * GetConsoleMode fails on a handle that is no console, which gives the answer.
 */
#include <windows.h>

#include "tools/system/terminal.h"

bool output_is_a_terminal() {
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) != 0;
}
