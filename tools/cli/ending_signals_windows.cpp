#include <windows.h>

#include "tools/cli/ending_signals.h"
#include "tools/system/temp_folder.h"

namespace {

BOOL WINAPI end_after_removing(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      remove_temp_folders_before_ending();
      // The status that Windows gives a program ended by Ctrl-C.
      ExitProcess(STATUS_CONTROL_C_EXIT);
    default:
      return FALSE;
  }
}

}  // namespace

void remove_temp_folders_on_ending_signals() { SetConsoleCtrlHandler(end_after_removing, TRUE); }
