// Test-only probe, run under the same Windows session as a package program:
// it finds the package's windows, reports what a person would see on them as
// key=value lines, and presses OK on the message box.
//
//   probe watch TITLE [SECONDS]   waits for the message box titled TITLE,
//                                 then reports it and the waiting window
//   probe press-ok TITLE          presses OK on that message box
//   probe run PROGRAM             runs a package, reports every message box
//                                 it shows and presses OK on it; ends with
//                                 the package's exit status
//   probe run-killed MS PROGRAM   runs a package and ends it with
//                                 TerminateProcess after MS milliseconds
//                                 unless it has ended; reports whether it was
//                                 killed and how long it ran
//   probe stay                    keeps the Windows session and its desktop
//                                 alive until it is killed
//
// watch and press-ok end with 0 when the windows were found, 2 when not; any
// command ends with 3 on bad usage.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

struct Search {
  const char* title;
  bool message_box;  // the message box (dialog class) or the waiting window
  HWND found;
};

std::string class_name(HWND w) {
  char name[256] = {};
  GetClassNameA(w, name, sizeof name);
  return name;
}

std::string text(HWND w) {
  char buffer[1024] = {};
  GetWindowTextA(w, buffer, sizeof buffer);
  return buffer;
}

BOOL CALLBACK match(HWND w, LPARAM data) {
  auto* s = reinterpret_cast<Search*>(data);
  if (!IsWindowVisible(w) || text(w) != s->title) return TRUE;
  if ((class_name(w) == "#32770") != s->message_box) return TRUE;
  s->found = w;
  return FALSE;
}

HWND find(const char* title, bool message_box) {
  Search s{title, message_box, nullptr};
  EnumWindows(match, reinterpret_cast<LPARAM>(&s));
  return s.found;
}

// The children of a window, in order.
struct Children {
  HWND w[32];
  int n;
};

BOOL CALLBACK add_child(HWND w, LPARAM data) {
  auto* c = reinterpret_cast<Children*>(data);
  if (c->n < 32) c->w[c->n++] = w;
  return TRUE;
}

Children children(HWND parent) {
  Children c{};
  EnumChildWindows(parent, add_child, reinterpret_cast<LPARAM>(&c));
  return c;
}

bool above(HWND upper, HWND lower) {
  for (HWND w = GetWindow(upper, GW_HWNDNEXT); w != nullptr; w = GetWindow(w, GW_HWNDNEXT)) {
    if (w == lower) return true;
  }
  return false;
}

void report_message_box(HWND box) {
  std::string buttons;
  std::string message;
  bool icon = false;
  Children c = children(box);
  for (int i = 0; i < c.n; ++i) {
    std::string kind = class_name(c.w[i]);
    LONG style = GetWindowLongA(c.w[i], GWL_STYLE);
    if (kind == "Button" && IsWindowVisible(c.w[i])) {
      if (!buttons.empty()) buttons += ',';
      buttons += text(c.w[i]);
    } else if (kind == "Static") {
      if ((style & SS_TYPEMASK) == SS_ICON) {
        if (IsWindowVisible(c.w[i]) && SendMessageA(c.w[i], STM_GETICON, 0, 0) != 0) icon = true;
      } else if (!text(c.w[i]).empty()) {
        message = text(c.w[i]);
      }
    }
  }
  std::printf("message=%s\n", message.c_str());
  std::printf("buttons=%s\n", buttons.c_str());
  std::printf("icon=%s\n", icon ? "yes" : "no");
}

void report_waiting_window(HWND window, HWND box) {
  RECT outer{};
  GetWindowRect(window, &outer);
  std::printf("waiting_window=%ld,%ld,%ldx%ld\n", outer.left, outer.top, outer.right - outer.left,
              outer.bottom - outer.top);
  RECT work{};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  std::printf("work_area=%ld,%ld,%ldx%ld\n", work.left, work.top, work.right - work.left,
              work.bottom - work.top);
  RECT client{};
  GetClientRect(window, &client);
  std::printf("waiting_client=%ldx%ld\n", client.right - client.left, client.bottom - client.top);
  LONG style = GetWindowLongA(window, GWL_STYLE);
  std::printf("waiting_frame=%s\n", (style & WS_THICKFRAME) ? "resizable" : "fixed");
  std::printf("waiting_behind=%s\n",
              (GetWindow(box, GW_OWNER) == window && above(box, window)) ? "yes" : "no");
  Children c = children(window);
  std::printf("waiting_children=%d\n", c.n);
  for (int i = 0; i < c.n; ++i) {
    RECT r{};
    GetWindowRect(c.w[i], &r);
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&r), 2);
    std::printf("label_class=%s\n", class_name(c.w[i]).c_str());
    std::printf("label_text=%s\n", text(c.w[i]).c_str());
    std::printf("label_place=%ld,%ld,%ldx%ld\n", r.left, r.top, r.right - r.left, r.bottom - r.top);
    LONG s = GetWindowLongA(c.w[i], GWL_STYLE);
    LONG es = GetWindowLongA(c.w[i], GWL_EXSTYLE);
    bool border = (s & (WS_BORDER | SS_SUNKEN)) || (es & (WS_EX_CLIENTEDGE | WS_EX_STATICEDGE));
    std::printf("label_border=%s\n", border ? "yes" : "no");
    std::printf("label_alignment=%s\n", (s & SS_TYPEMASK) == SS_LEFT ? "left" : "other");
  }
}

int watch(const char* title, int seconds) {
  HWND box = nullptr;
  for (int i = 0; i < seconds * 10 && box == nullptr; ++i) {
    box = find(title, true);
    if (box == nullptr) Sleep(100);
  }
  if (box == nullptr) {
    std::printf("message=(none)\n");
    return 2;
  }
  // Found as soon as it exists, the box may not be painted yet: it is
  // painted now, texts and button included, before anybody looks at it.
  RedrawWindow(box, nullptr, nullptr,
               RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  HDC screen = GetDC(nullptr);
  std::printf("dpi=%d\n", GetDeviceCaps(screen, LOGPIXELSY));
  ReleaseDC(nullptr, screen);
  report_message_box(box);
  HWND window = find(title, false);
  if (window == nullptr) {
    std::printf("waiting_window=(none)\n");
    return 2;
  }
  report_waiting_window(window, box);
  return 0;
}

int press_ok(const char* title) {
  HWND box = find(title, true);
  if (box == nullptr) return 2;
  HWND ok = GetDlgItem(box, IDOK);
  if (ok == nullptr) return 2;
  SendMessageA(ok, BM_CLICK, 0, 0);
  return 0;
}

// A path as the package should see it: a Unix path lies on drive Z:.
std::string windows_path(std::string path) {
  if (!path.empty() && path[0] == '/') path = "Z:" + path;
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  return path;
}

struct ProcessWindows {
  DWORD process;
  HWND message_box;
  bool window;  // a visible window of the process that is not a message box
};

BOOL CALLBACK match_process(HWND w, LPARAM data) {
  auto* s = reinterpret_cast<ProcessWindows*>(data);
  DWORD process = 0;
  GetWindowThreadProcessId(w, &process);
  if (process != s->process || !IsWindowVisible(w)) return TRUE;
  if (class_name(w) != "#32770") {
    s->window = true;
    return TRUE;
  }
  s->message_box = w;
  return FALSE;
}

// Starts the package suspended: its time is counted from its release.
bool start(const char* program, PROCESS_INFORMATION& process) {
  std::string path = windows_path(program);
  std::string command_line = "\"" + path + "\"";
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  if (!CreateProcessA(path.c_str(), command_line.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED,
                      nullptr, nullptr, &startup, &process)) {
    std::fprintf(stderr, "cannot start %s (error %lu)\n", path.c_str(), GetLastError());
    return false;
  }
  return true;
}

int run(const char* program) {
  PROCESS_INFORMATION process{};
  if (!start(program, process)) return 3;
  ResumeThread(process.hThread);
  bool window_seen = false;
  while (WaitForSingleObject(process.hProcess, 50) == WAIT_TIMEOUT) {
    ProcessWindows s{process.dwProcessId, nullptr, false};
    EnumWindows(match_process, reinterpret_cast<LPARAM>(&s));
    window_seen = window_seen || s.window;
    if (s.message_box == nullptr) continue;
    std::printf("title=%s\n", text(s.message_box).c_str());
    report_message_box(s.message_box);
    std::fflush(stdout);
    HWND ok = GetDlgItem(s.message_box, IDOK);
    if (ok != nullptr) SendMessageA(ok, BM_CLICK, 0, 0);
    // The box may take a moment to go; it is reported once.
    for (int i = 0; i < 100 && IsWindow(s.message_box) && IsWindowVisible(s.message_box); ++i) {
      if (WaitForSingleObject(process.hProcess, 50) != WAIT_TIMEOUT) break;
    }
  }
  DWORD status = 0;
  GetExitCodeProcess(process.hProcess, &status);
  // For the reports of a run that went wrong: the whole exit status, which
  // the Linux side sees only in its low byte, and whether the waiting window
  // was ever seen.
  std::printf("status=0x%08lx\nwindow=%s\n", static_cast<unsigned long>(status),
              window_seen ? "seen" : "never seen");
  std::fflush(stdout);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return static_cast<int>(status);
}

int run_killed(DWORD milliseconds, const char* program) {
  PROCESS_INFORMATION process{};
  if (!start(program, process)) return 3;
  const ULONGLONG started = GetTickCount64();
  ResumeThread(process.hThread);
  bool killed = false;
  if (WaitForSingleObject(process.hProcess, milliseconds) == WAIT_TIMEOUT) {
    killed = TerminateProcess(process.hProcess, 9) != 0;
    WaitForSingleObject(process.hProcess, INFINITE);
  }
  std::printf("killed=%s\nelapsed_ms=%llu\n", killed ? "yes" : "no",
              static_cast<unsigned long long>(GetTickCount64() - started));
  std::fflush(stdout);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Plain "\n" line ends in the report, as the tests read it.
  _setmode(_fileno(stdout), _O_BINARY);
  SetProcessDPIAware();
  std::string command = argc > 1 ? argv[1] : "";
  if (command == "watch" && argc >= 3) return watch(argv[2], argc > 3 ? std::atoi(argv[3]) : 30);
  if (command == "press-ok" && argc == 3) return press_ok(argv[2]);
  if (command == "run" && argc == 3) return run(argv[2]);
  if (command == "run-killed" && argc == 4) {
    return run_killed(static_cast<DWORD>(std::strtoul(argv[2], nullptr, 10)), argv[3]);
  }
  if (command == "stay" && argc == 2) {
    GetDesktopWindow();
    Sleep(INFINITE);
  }
  std::fprintf(stderr,
               "usage: probe watch TITLE [SECONDS] | press-ok TITLE | run PROGRAM | "
               "run-killed MS PROGRAM | stay\n");
  return 3;
}
