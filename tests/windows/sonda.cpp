// Test-only probe, run under the same Windows session as a package program:
// it finds the package's windows, reports what a person would see on them as
// key=value lines, and presses OK on the message box.
//
//   sonda guarda TITOLO [SECONDI]   waits for the message box titled TITOLO,
//                                   then reports it and the waiting window
//   sonda premi-ok TITOLO           presses OK on that message box
//   sonda esegui PROGRAMMA          runs a package, reports every message box
//                                   it shows and presses OK on it; ends with
//                                   the package's exit status
//   sonda resta                     keeps the Windows session and its desktop
//                                   alive until it is killed
//
// guarda and premi-ok end with 0 when the windows were found, 2 when not; any
// command ends with 3 on bad usage.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

struct Ricerca {
  const char* titolo;
  bool messaggio;  // the message box (dialog class) or the waiting window
  HWND trovata;
};

std::string classe(HWND w) {
  char testo[256] = {};
  GetClassNameA(w, testo, sizeof testo);
  return testo;
}

std::string testo(HWND w) {
  char buffer[1024] = {};
  GetWindowTextA(w, buffer, sizeof buffer);
  return buffer;
}

BOOL CALLBACK cerca(HWND w, LPARAM dati) {
  auto* r = reinterpret_cast<Ricerca*>(dati);
  if (!IsWindowVisible(w) || testo(w) != r->titolo) return TRUE;
  if ((classe(w) == "#32770") != r->messaggio) return TRUE;
  r->trovata = w;
  return FALSE;
}

HWND trova(const char* titolo, bool messaggio) {
  Ricerca r{titolo, messaggio, nullptr};
  EnumWindows(cerca, reinterpret_cast<LPARAM>(&r));
  return r.trovata;
}

// The children of a window, in order.
struct Figli {
  HWND w[32];
  int n;
};

BOOL CALLBACK aggiungi(HWND w, LPARAM dati) {
  auto* f = reinterpret_cast<Figli*>(dati);
  if (f->n < 32) f->w[f->n++] = w;
  return TRUE;
}

Figli figli(HWND padre) {
  Figli f{};
  EnumChildWindows(padre, aggiungi, reinterpret_cast<LPARAM>(&f));
  return f;
}

bool sopra(HWND alto, HWND basso) {
  for (HWND w = GetWindow(alto, GW_HWNDNEXT); w != nullptr; w = GetWindow(w, GW_HWNDNEXT)) {
    if (w == basso) return true;
  }
  return false;
}

void riferisci_messaggio(HWND box) {
  std::string pulsanti;
  std::string messaggio;
  bool icona = false;
  Figli f = figli(box);
  for (int i = 0; i < f.n; ++i) {
    std::string c = classe(f.w[i]);
    LONG stile = GetWindowLongA(f.w[i], GWL_STYLE);
    if (c == "Button" && IsWindowVisible(f.w[i])) {
      if (!pulsanti.empty()) pulsanti += ',';
      pulsanti += testo(f.w[i]);
    } else if (c == "Static") {
      if ((stile & SS_TYPEMASK) == SS_ICON) {
        if (IsWindowVisible(f.w[i]) && SendMessageA(f.w[i], STM_GETICON, 0, 0) != 0) icona = true;
      } else if (!testo(f.w[i]).empty()) {
        messaggio = testo(f.w[i]);
      }
    }
  }
  std::printf("messaggio=%s\n", messaggio.c_str());
  std::printf("pulsanti=%s\n", pulsanti.c_str());
  std::printf("icona=%s\n", icona ? "si" : "no");
}

void riferisci_attesa(HWND finestra, HWND box) {
  RECT fuori{};
  GetWindowRect(finestra, &fuori);
  std::printf("attesa_finestra=%ld,%ld,%ldx%ld\n", fuori.left, fuori.top, fuori.right - fuori.left,
              fuori.bottom - fuori.top);
  RECT lavoro{};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &lavoro, 0);
  std::printf("area_lavoro=%ld,%ld,%ldx%ld\n", lavoro.left, lavoro.top, lavoro.right - lavoro.left,
              lavoro.bottom - lavoro.top);
  RECT area{};
  GetClientRect(finestra, &area);
  std::printf("attesa_area=%ldx%ld\n", area.right - area.left, area.bottom - area.top);
  LONG stile = GetWindowLongA(finestra, GWL_STYLE);
  std::printf("attesa_cornice=%s\n", (stile & WS_THICKFRAME) ? "variabile" : "fissa");
  std::printf("attesa_dietro=%s\n",
              (GetWindow(box, GW_OWNER) == finestra && sopra(box, finestra)) ? "si" : "no");
  Figli f = figli(finestra);
  std::printf("attesa_figli=%d\n", f.n);
  for (int i = 0; i < f.n; ++i) {
    RECT r{};
    GetWindowRect(f.w[i], &r);
    MapWindowPoints(nullptr, finestra, reinterpret_cast<POINT*>(&r), 2);
    std::printf("etichetta_classe=%s\n", classe(f.w[i]).c_str());
    std::printf("etichetta_testo=%s\n", testo(f.w[i]).c_str());
    std::printf("etichetta_posto=%ld,%ld,%ldx%ld\n", r.left, r.top, r.right - r.left,
                r.bottom - r.top);
    LONG s = GetWindowLongA(f.w[i], GWL_STYLE);
    LONG es = GetWindowLongA(f.w[i], GWL_EXSTYLE);
    bool bordo = (s & (WS_BORDER | SS_SUNKEN)) || (es & (WS_EX_CLIENTEDGE | WS_EX_STATICEDGE));
    std::printf("etichetta_bordo=%s\n", bordo ? "si" : "no");
    std::printf("etichetta_allineamento=%s\n", (s & SS_TYPEMASK) == SS_LEFT ? "sinistra" : "altro");
  }
}

int guarda(const char* titolo, int secondi) {
  HWND box = nullptr;
  for (int i = 0; i < secondi * 10 && box == nullptr; ++i) {
    box = trova(titolo, true);
    if (box == nullptr) Sleep(100);
  }
  if (box == nullptr) {
    std::printf("messaggio=(nessuno)\n");
    return 2;
  }
  // Found as soon as it exists, the box may not be painted yet: it is
  // painted now, texts and button included, before anybody looks at it.
  RedrawWindow(box, nullptr, nullptr,
               RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  HDC schermo = GetDC(nullptr);
  std::printf("dpi=%d\n", GetDeviceCaps(schermo, LOGPIXELSY));
  ReleaseDC(nullptr, schermo);
  riferisci_messaggio(box);
  HWND finestra = trova(titolo, false);
  if (finestra == nullptr) {
    std::printf("attesa=(nessuna)\n");
    return 2;
  }
  riferisci_attesa(finestra, box);
  return 0;
}

int premi_ok(const char* titolo) {
  HWND box = trova(titolo, true);
  if (box == nullptr) return 2;
  HWND ok = GetDlgItem(box, IDOK);
  if (ok == nullptr) return 2;
  SendMessageA(ok, BM_CLICK, 0, 0);
  return 0;
}

// A path as the package should see it: a Unix path lies on drive Z:.
std::string percorso_windows(std::string percorso) {
  if (!percorso.empty() && percorso[0] == '/') percorso = "Z:" + percorso;
  for (char& c : percorso) {
    if (c == '/') c = '\\';
  }
  return percorso;
}

struct MessaggiDi {
  DWORD processo;
  HWND trovata;
  bool finestra;  // a visible window of the process that is not a message box
};

BOOL CALLBACK cerca_messaggio_di(HWND w, LPARAM dati) {
  auto* r = reinterpret_cast<MessaggiDi*>(dati);
  DWORD processo = 0;
  GetWindowThreadProcessId(w, &processo);
  if (processo != r->processo || !IsWindowVisible(w)) return TRUE;
  if (classe(w) != "#32770") {
    r->finestra = true;
    return TRUE;
  }
  r->trovata = w;
  return FALSE;
}

int esegui(const char* programma) {
  std::string percorso = percorso_windows(programma);
  std::string riga = "\"" + percorso + "\"";
  STARTUPINFOA avvio{};
  avvio.cb = sizeof avvio;
  PROCESS_INFORMATION processo{};
  if (!CreateProcessA(percorso.c_str(), riga.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &avvio, &processo)) {
    std::fprintf(stderr, "cannot start %s (error %lu)\n", percorso.c_str(), GetLastError());
    return 3;
  }
  bool finestra_vista = false;
  while (WaitForSingleObject(processo.hProcess, 50) == WAIT_TIMEOUT) {
    MessaggiDi r{processo.dwProcessId, nullptr, false};
    EnumWindows(cerca_messaggio_di, reinterpret_cast<LPARAM>(&r));
    finestra_vista = finestra_vista || r.finestra;
    if (r.trovata == nullptr) continue;
    std::printf("titolo=%s\n", testo(r.trovata).c_str());
    riferisci_messaggio(r.trovata);
    std::fflush(stdout);
    HWND ok = GetDlgItem(r.trovata, IDOK);
    if (ok != nullptr) SendMessageA(ok, BM_CLICK, 0, 0);
    // The box may take a moment to go; it is reported once.
    for (int i = 0; i < 100 && IsWindow(r.trovata) && IsWindowVisible(r.trovata); ++i) {
      if (WaitForSingleObject(processo.hProcess, 50) != WAIT_TIMEOUT) break;
    }
  }
  DWORD stato = 0;
  GetExitCodeProcess(processo.hProcess, &stato);
  // For the reports of a run that went wrong: the whole exit status, which
  // the Linux side sees only in its low byte, and whether the waiting window
  // was ever seen.
  std::printf("stato=0x%08lx\nfinestra=%s\n", static_cast<unsigned long>(stato),
              finestra_vista ? "vista" : "mai vista");
  std::fflush(stdout);
  CloseHandle(processo.hThread);
  CloseHandle(processo.hProcess);
  return static_cast<int>(stato);
}

}  // namespace

int main(int argc, char** argv) {
  // Plain "\n" line ends in the report, as the tests read it.
  _setmode(_fileno(stdout), _O_BINARY);
  SetProcessDPIAware();
  std::string comando = argc > 1 ? argv[1] : "";
  if (comando == "guarda" && argc >= 3) return guarda(argv[2], argc > 3 ? std::atoi(argv[3]) : 30);
  if (comando == "premi-ok" && argc == 3) return premi_ok(argv[2]);
  if (comando == "esegui" && argc == 3) return esegui(argv[2]);
  if (comando == "resta" && argc == 2) {
    GetDesktopWindow();
    Sleep(INFINITE);
  }
  std::fprintf(stderr,
               "usage: sonda guarda TITLE [SECONDS] | premi-ok TITLE | esegui PROGRAM | resta\n");
  return 3;
}
