// Windows face of the platform and the program's entry point: the waiting
// window, the error stop's message box and the executable's own path. Names
// are 8-bit text, so every call is the ANSI one.
#include <windows.h>

#include <string>

#include "app/avvio.h"
#include "model/piattaforma.h"

namespace {

// The window's layout in twips (1/1440 inch), turned into pixels with the
// screen's dots per inch.
constexpr int twip_per_pollice = 1440;
constexpr int larghezza_area = 4200;
constexpr int altezza_area = 2688;
constexpr int sinistra_etichetta = 960;
constexpr int cima_etichetta = 960;
constexpr int larghezza_etichetta = 2652;
constexpr int altezza_etichetta = 792;
constexpr int punti_carattere = 24;

constexpr DWORD stile_finestra = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
constexpr char classe_finestra[] = "Form1";

class PiattaformaWindows : public Piattaforma {
 public:
  void mostra_attesa(const std::string& titolo) override;
  void ferma(const std::string& messaggio, const std::string& titolo) override;

 private:
  HWND finestra_ = nullptr;
};

void PiattaformaWindows::mostra_attesa(const std::string& titolo) {
  HINSTANCE istanza = GetModuleHandleA(nullptr);
  WNDCLASSA classe{};
  classe.lpfnWndProc = DefWindowProcA;
  classe.hInstance = istanza;
  classe.hCursor = LoadCursorA(nullptr, IDC_WAIT);
  classe.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  classe.lpszClassName = classe_finestra;
  RegisterClassA(&classe);

  HDC schermo = GetDC(nullptr);
  const int dpi_x = GetDeviceCaps(schermo, LOGPIXELSX);
  const int dpi_y = GetDeviceCaps(schermo, LOGPIXELSY);
  ReleaseDC(nullptr, schermo);
  auto px = [dpi_x](int twip) { return MulDiv(twip, dpi_x, twip_per_pollice); };
  auto py = [dpi_y](int twip) { return MulDiv(twip, dpi_y, twip_per_pollice); };

  // A fixed frame around the client area, centred on the work area.
  RECT esterno{0, 0, px(larghezza_area), py(altezza_area)};
  AdjustWindowRectEx(&esterno, stile_finestra, FALSE, 0);
  const int larghezza = esterno.right - esterno.left;
  const int altezza = esterno.bottom - esterno.top;
  RECT lavoro{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &lavoro, 0);
  const int x = lavoro.left + (lavoro.right - lavoro.left - larghezza) / 2;
  const int y = lavoro.top + (lavoro.bottom - lavoro.top - altezza) / 2;

  finestra_ = CreateWindowExA(0, classe_finestra, titolo.c_str(), stile_finestra, x, y, larghezza,
                              altezza, nullptr, nullptr, istanza, nullptr);
  if (finestra_ == nullptr) return;  // nothing to show; the work goes on
  HWND etichetta =
      CreateWindowExA(0, "STATIC", "Attendere", WS_CHILD | WS_VISIBLE | SS_LEFT,
                      px(sinistra_etichetta), py(cima_etichetta), px(larghezza_etichetta),
                      py(altezza_etichetta), finestra_, nullptr, istanza, nullptr);
  HFONT carattere = CreateFontA(-MulDiv(punti_carattere, dpi_y, 72), 0, 0, 0, FW_BOLD, FALSE, FALSE,
                                FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, "MS Sans Serif");
  if (etichetta != nullptr && carattere != nullptr) {
    SendMessageA(etichetta, WM_SETFONT, reinterpret_cast<WPARAM>(carattere), FALSE);
  }

  // Painted once, frame and label included; the window is not serviced
  // again while the package works.
  ShowWindow(finestra_, SW_SHOWNORMAL);
  RedrawWindow(finestra_, nullptr, nullptr,
               RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  GdiFlush();
}

void PiattaformaWindows::ferma(const std::string& messaggio, const std::string& titolo) {
  // Owned by the waiting window, so it stands in front of it; OK only, no
  // icon. The answer does not matter: the process ends.
  MessageBoxA(finestra_, messaggio.c_str(), titolo.c_str(), MB_OK | MB_SETFOREGROUND);
  ExitProcess(1);
}

// The full path of the running executable, as 8-bit text.
std::string percorso_modulo() {
  std::string percorso(MAX_PATH, '\0');
  for (;;) {
    DWORD n = GetModuleFileNameA(nullptr, percorso.data(), static_cast<DWORD>(percorso.size()));
    if (n == 0) return std::string();
    if (n < percorso.size()) {
      percorso.resize(n);
      return percorso;
    }
    if (percorso.size() >= 32768) return std::string();
    percorso.resize(percorso.size() * 2);
  }
}

}  // namespace

// The program's entry point. It starts here rather than in the C runtime's
// start-up code, which would take a fifth of the size budget for what the
// program does not use: it reads no command line and no environment, and has
// no global objects to construct or destroy (scripts/test-windows checks
// this). The runtime DLL initialises itself when it is loaded, so its memory
// and file functions work as usual. The program is optimised as a whole
// program (app/CMakeLists.txt), where this is the one name the linker must
// still find.
extern "C" [[gnu::externally_visible]] void __stdcall ingresso_pacchetto() {
  // Before anything else: DLLs loaded from now on come from the system
  // folder only, so that a DLL planted beside a downloaded package is never
  // loaded.
  SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
  SetProcessDPIAware();
  int stato;
  {
    PiattaformaWindows piattaforma;
    prepara_fermata(piattaforma);
    stato = avvia_pacchetto(piattaforma, percorso_modulo());
  }
  ExitProcess(static_cast<UINT>(stato));
}
