// The Windows package program under wine, when PACCHETTO_EXE names its build
// and PACCHETTO_PROBE the test probe (tests/windows); WINE is the command that
// runs them ("wine" by default). scripts/test-windows sets them up, with a
// virtual display at 120 dots per inch.
//
// Every end-to-end run of the suite is then repeated as a Windows package, in
// a fresh folder with the same payload, and must end the same way: the same
// exit status, the same message, and exactly the same files with exactly the
// same bytes. A check of its own looks at the error stop as a person sees it.
//
// Wine keeps Windows names on disk as UTF-8, while the Linux program writes
// the 8-bit bytes of the names as they are; names are compared after reading
// the Linux ones as Windows-1252.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <thread>

#include "model/utf8.h"
#include "tests/package_run.h"
#include "tests/support/files.h"
#include "tools/temp_folder.h"

namespace {

struct ConfrontoWindows {
  std::string programma;  // the Windows package program's bytes
  std::string wine;
  std::string sonda;
  std::vector<std::string> comando;  // runs a package through the probe
  int ripetizioni = 0;
};

ConfrontoWindows* confronto = nullptr;

template <typename Valore>
std::map<std::string, Valore> nomi_utf8(const std::map<std::string, Valore>& m) {
  std::map<std::string, Valore> r;
  for (const auto& [nome, valore] : m) r[in_utf8(nome)] = valore;
  return r;
}

std::set<std::string> nomi_utf8(const std::set<std::string>& s) {
  std::set<std::string> r;
  for (const std::string& nome : s) r.insert(in_utf8(nome));
  return r;
}

// The messages that the Linux program wrote on standard error, without the
// waiting line.
std::vector<std::string> messaggi_linux(const std::string& errori) {
  std::vector<std::string> messaggi;
  std::istringstream righe(errori);
  for (std::string riga; std::getline(righe, riga);) {
    if (riga != "Attendere") messaggi.push_back(riga);
  }
  return messaggi;
}

// What the probe saw of each message box: key=value lines, a box starting at
// its "titolo" line.
struct Riquadro {
  std::string titolo, messaggio, pulsanti, icona;
};

std::vector<Riquadro> riquadri_windows(const std::string& uscita) {
  std::vector<Riquadro> riquadri;
  std::istringstream righe(uscita);
  for (std::string riga; std::getline(righe, riga);) {
    if (!riga.empty() && riga.back() == '\r') riga.pop_back();
    size_t uguale = riga.find('=');
    if (uguale == std::string::npos) continue;
    std::string chiave = riga.substr(0, uguale), valore = riga.substr(uguale + 1);
    if (chiave == "titolo") riquadri.emplace_back();
    if (riquadri.empty()) continue;
    if (chiave == "titolo") riquadri.back().titolo = valore;
    if (chiave == "messaggio") riquadri.back().messaggio = valore;
    if (chiave == "pulsanti") riquadri.back().pulsanti = valore;
    if (chiave == "icona") riquadri.back().icona = valore;
  }
  return riquadri;
}

std::string elenco_nomi(const std::map<std::string, std::string>& file) {
  std::string r;
  for (const auto& [nome, contenuto] : file)
    r += " " + nome + " (" + std::to_string(contenuto.size()) + " bytes)";
  return r.empty() ? " none" : r;
}

void confronta(const TestPackage& pacchetto, const PackageRun& su_linux) {
  ++confronto->ripetizioni;
  // The same package for the Windows program: names on disk as wine keeps
  // them, and more time, since wine starts slowly.
  TestPackage su_windows = pacchetto;
  su_windows.existing = nomi_utf8(pacchetto.existing);
  su_windows.read_only = nomi_utf8(pacchetto.read_only);
  su_windows.subfolders = nomi_utf8(pacchetto.subfolders);
  su_windows.time_limit = std::max(pacchetto.time_limit * 4, std::chrono::milliseconds(120000));
  const std::string byte = build_package(su_windows, confronto->programma);
  // The package file keeps the Linux name, without ".exe": Windows runs it
  // all the same, and its title and its own name stay those of the Linux run.
  PackageRun e = run_in_folder(su_windows, byte, pacchetto.file_name, confronto->comando);
  // Wine on the virtual display has, rarely, ended a package with status 1
  // before it wrote anything and without showing a message box. A run that
  // ends with another status is reported and repeated once in a fresh
  // folder: a fault of the program's own shows up again there.
  if (e.status != su_linux.status && !e.timed_out) {
    std::fprintf(stderr,
                 "warning: the Windows package ended with status %d, not %d; the probe said: "
                 "%s%s; it is run once more\n",
                 e.status, su_linux.status, e.err.c_str(), e.out.c_str());
    e = run_in_folder(su_windows, byte, pacchetto.file_name, confronto->comando);
  }

  SCOPED_TRACE("the same package run as a Windows package under wine");
  EXPECT_FALSE(e.timed_out) << "the Windows package did not end in time";
  EXPECT_EQ(e.status, su_linux.status)
      << "the Windows package ends with another exit status; the probe said: " << e.err << e.out;
  const auto attesi = nomi_utf8(su_linux.after);
  EXPECT_EQ(attesi.size(), e.after.size())
      << "Linux left" << elenco_nomi(attesi) << "; Windows left" << elenco_nomi(e.after);
  for (const auto& [nome, contenuto] : attesi) {
    auto trovato = e.after.find(nome);
    if (trovato == e.after.end()) {
      ADD_FAILURE() << "the Windows package did not leave " << nome;
    } else if (trovato->second != contenuto) {
      size_t diverso = 0;
      while (diverso < contenuto.size() && diverso < trovato->second.size() &&
             contenuto[diverso] == trovato->second[diverso]) {
        ++diverso;
      }
      ADD_FAILURE() << nome << " differs from the Linux one: " << trovato->second.size()
                    << " bytes against " << contenuto.size() << ", first difference at offset "
                    << diverso;
    }
  }
  EXPECT_EQ(e.folders_after, nomi_utf8(su_linux.folders_after));
  EXPECT_EQ(e.package_intact, su_linux.package_intact)
      << "the Windows package file itself fared otherwise";

  // Every message of the Linux program is a message box on Windows, titled
  // with the package's name, with a single OK button and no icon.
  const std::vector<std::string> messaggi = messaggi_linux(su_linux.err);
  const std::vector<Riquadro> riquadri = riquadri_windows(e.out);
  ASSERT_EQ(riquadri.size(), messaggi.size())
      << "the Windows package shows another number of message boxes; the probe said:\n"
      << e.out;
  for (size_t i = 0; i < riquadri.size(); ++i) {
    EXPECT_EQ(riquadri[i].messaggio, messaggi[i]);
    EXPECT_EQ(riquadri[i].titolo, pacchetto.file_name);
    EXPECT_EQ(riquadri[i].pulsanti, "OK");
    EXPECT_EQ(riquadri[i].icona, "no");
  }
}

const bool registrato = [] {
  const char* exe = std::getenv("PACCHETTO_EXE");
  const char* sonda = std::getenv("PACCHETTO_PROBE");
  if (exe == nullptr || *exe == '\0' || sonda == nullptr || *sonda == '\0') return false;
  const char* wine = std::getenv("WINE");
  static ConfrontoWindows c;
  c.programma = read_file(exe);
  c.wine = (wine != nullptr && *wine != '\0') ? wine : "wine";
  c.sonda = sonda;
  // Wine turns the 8-bit names into UTF-8 names on disk only under a UTF-8
  // locale.
  c.comando = {"env", "LC_ALL=C.UTF-8", c.wine, c.sonda, "esegui"};
  confronto = &c;
  register_repetition(confronta);
  return true;
}();

// The comparison must not go quiet: when it is asked for, an end-to-end run
// does reach the Windows package.
TEST(ConfrontoWindows, OgniEsecuzioneSiRipeteSottoWine) {
  if (!registrato) GTEST_SKIP() << "PACCHETTO_EXE and PACCHETTO_PROBE are not set";
  const int prima = confronto->ripetizioni;
  TestPackage pacchetto;
  pacchetto.files = {{"documento \x80 1.txt", "resta"}};
  pacchetto.existing = {{"caff\xE8.txt", "vecchio"}};
  PackageRun e = run_package(pacchetto);
  EXPECT_EQ(confronto->ripetizioni, prima + 1);
  EXPECT_EQ(e.status, 1) << "a package without its line description stops with an error";
}

// ---- The error stop as a person sees it ----

pid_t lancia(const std::vector<std::string>& argv) {
  std::vector<char*> a;
  a.reserve(argv.size() + 1);
  for (const std::string& s : argv) a.push_back(const_cast<char*>(s.c_str()));
  a.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawnp(&pid, a[0], nullptr, nullptr, a.data(), environ) != 0) return -1;
  return pid;
}

// The exit status, or -1 when the process did not end in time (it is killed).
int attendi(pid_t pid, std::chrono::seconds limite) {
  auto scadenza = std::chrono::steady_clock::now() + limite;
  int stato = 0;
  while (waitpid(pid, &stato, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > scadenza) {
      kill(pid, SIGKILL);
      waitpid(pid, &stato, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return WIFEXITED(stato) ? WEXITSTATUS(stato) : -1;
}

// Runs the probe and reads its key=value report.
std::map<std::string, std::string> sonda(const std::vector<std::string>& argomenti) {
  std::string riga = "env LC_ALL=C.UTF-8 '" + confronto->wine + "' '" + confronto->sonda + "'";
  for (const std::string& a : argomenti) riga += " '" + a + "'";
  std::map<std::string, std::string> rapporto;
  std::FILE* uscita = popen(riga.c_str(), "r");
  if (uscita == nullptr) return rapporto;
  char buffer[1024];
  while (std::fgets(buffer, sizeof buffer, uscita) != nullptr) {
    std::string r(buffer);
    while (!r.empty() && (r.back() == '\n' || r.back() == '\r')) r.pop_back();
    size_t uguale = r.find('=');
    if (uguale != std::string::npos) rapporto[r.substr(0, uguale)] = r.substr(uguale + 1);
  }
  rapporto["(stato)"] = std::to_string(WEXITSTATUS(pclose(uscita)));
  return rapporto;
}

// A line of 10,000 m and a train whose first signal stands at 0 m: the signal
// takes the first track cell, where the compile's mark belongs, so the
// package stops with 1250 after reading both descriptions.
TestPackage pacchetto_con_fermata() {
  TestPackage p;
  p.route = "Arvena_Colmaggio";
  p.train = "R3417";
  p.file_name = "Arvena_Colmaggio_R3417";
  p.files = {{"Arvena_Colmaggio_linea.txt",
              "[generale]\r\nlunghezza percorso, 10000\r\n[pendenze]\r\npendenza, 0, 0\r\n"
              "[fine]\r\n"},
             {"Arvena_Colmaggio_R3417-.txt",
              "[generale]\r\nnumero vetture, 6\r\npercentuale massa frenata, 120\r\n"
              "orologio, 10, 52, 45\r\n[aderenze]\r\naderenza, 0, 100\r\n[vel_limite]\r\n"
              "velocita, 0, 200\r\n[segnali]\r\nsegnale, 0, 2, 4, 1, 1, 0, 2, 2, 1, 1, 0\r\n"
              "[fine]\r\n"},
             {"Arvena_Colmaggio_R3417_scheda_treno.txt", "Treno R3417\r\n"}};
  return p;
}

TEST(FermataWindows, IlMessaggioStaDavantiAllaFinestraDiAttesaEOkChiudeConStato1) {
  if (!registrato) GTEST_SKIP() << "PACCHETTO_EXE and PACCHETTO_PROBE are not set";
  const TestPackage p = pacchetto_con_fermata();
  TempFolder cartella;
  const std::string exe = cartella / (p.file_name + ".exe");
  write_file(exe, build_package(p, confronto->programma));
  pid_t pacchetto = lancia({"env", "LC_ALL=C.UTF-8", confronto->wine, exe});
  ASSERT_GT(pacchetto, 0) << "wine cannot be started";

  auto visto = sonda({"guarda", p.file_name, "90"});
  EXPECT_EQ(visto["(stato)"], "0") << "the probe found no message box titled " << p.file_name;
  EXPECT_EQ(visto["messaggio"], " Errore n. 1250");
  EXPECT_EQ(visto["pulsanti"], "OK") << "a single OK button";
  EXPECT_EQ(visto["icona"], "no");
  // Behind it, the waiting window: its client area of 4,200 by 2,688 twips
  // and the label at 960/960 twips, 2,652 by 792, in pixels at 120 dots per
  // inch (12 twips a pixel).
  ASSERT_EQ(visto["dpi"], "120") << "the checks run at 120 dots per inch";
  EXPECT_EQ(visto["attesa_area"], "350x224");
  EXPECT_EQ(visto["attesa_cornice"], "fissa") << "the waiting window cannot be resized";
  int x = 0, y = 0, l = 0, a = 0, lx = 0, ly = 0, ll = 0, la = 0;
  ASSERT_EQ(std::sscanf(visto["attesa_finestra"].c_str(), "%d,%d,%dx%d", &x, &y, &l, &a), 4);
  ASSERT_EQ(std::sscanf(visto["area_lavoro"].c_str(), "%d,%d,%dx%d", &lx, &ly, &ll, &la), 4);
  EXPECT_LE(std::abs((2 * x + l) - (2 * lx + ll)), 1) << "the waiting window is centred across";
  EXPECT_LE(std::abs((2 * y + a) - (2 * ly + la)), 1) << "the waiting window is centred down";
  EXPECT_EQ(visto["attesa_dietro"], "si") << "the message box belongs to the waiting window";
  EXPECT_EQ(visto["attesa_figli"], "1") << "the waiting window holds the label only";
  EXPECT_EQ(visto["etichetta_classe"], "Static");
  EXPECT_EQ(visto["etichetta_testo"], "Attendere");
  EXPECT_EQ(visto["etichetta_posto"], "80,80,221x66");
  EXPECT_EQ(visto["etichetta_bordo"], "no");
  EXPECT_EQ(visto["etichetta_allineamento"], "sinistra");

  // The picture of the README, when asked for: the waiting window with the
  // message box in front of it, and a margin of desktop around.
  const char* schermata = std::getenv("PACCHETTO_SCREENSHOT");
  if (schermata != nullptr && *schermata != '\0') {
    // The probe had the box painted; the display may show it a moment later.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const int margine = 24;
    std::string ritaglio = std::to_string(l + 2 * margine) + "x" + std::to_string(a + 2 * margine) +
                           "+" + std::to_string(std::max(0, x - margine)) + "+" +
                           std::to_string(std::max(0, y - margine));
    pid_t foto = lancia({"import", "-window", "root", "-crop", ritaglio, "+repage", "-define",
                         "png:exclude-chunks=date,time", schermata});
    EXPECT_EQ(attendi(foto, std::chrono::seconds(60)), 0) << "the screenshot was not taken";
  }

  EXPECT_EQ(sonda({"premi-ok", p.file_name})["(stato)"], "0") << "OK could not be pressed";
  EXPECT_EQ(attendi(pacchetto, std::chrono::seconds(60)), 1)
      << "after OK the package ends at once with exit status 1";
  std::vector<std::string> rimasti = folder_entries(cartella.path());
  EXPECT_EQ(rimasti, (std::vector<std::string>{"Arvena_Colmaggio_R3417.exe",
                                               "Arvena_Colmaggio_R3417_scheda_treno.txt"}))
      << "no compiled file is written, both descriptions are read and deleted, the train card "
         "stays";
}

}  // namespace
