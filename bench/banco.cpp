// Benchmark of the package program on two scenarios: the sample, and a
// generated line of 1,000,000 m dense with curves, boards, signals, stations
// and slowdowns. For each, one benchmark runs the real package in its folder
// (process start included), and three floors write the same files to the same
// disk with plain buffered writes, the floor no compiler can beat:
//   pavimento           the same bytes, from this process
//   (process)           the same number of bytes from a process of its own
//                       (bench/pavimento), process start included, run
//                       after each run of the package
//   pavimento_durevole  the same, each file synced to the disk and renamed
//                       into place, as a durable installer would
//
// banco [--breve] [benchmark flags]
//   --breve  one run of each, for scripts/test: it only shows that the
//            benchmark still works and asserts no time.
// At the end it prints, from the same run, the median times, their ratio to
// the floor and the peak memory of the package's runs.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/contenitore.h"
#include "tests/linea_lunga.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

struct Scenario {
  std::string nome;
  std::string percorso;
  std::string treno;
  std::vector<contenitore::FileDaTrasportare> file;
  std::string cartella;                       // where the package runs
  std::string pacchetto;                      // the package file in it
  std::map<std::string, std::string> uscite;  // what a run writes: name -> bytes
  std::vector<double> tempi_pacchetto;
  std::vector<double> tempi_pavimento;
  std::vector<double> tempi_processo;
  std::vector<double> tempi_durevole;
  long picco_kib = 0;
};

std::string leggi(const fs::path& percorso) {
  std::ifstream f(percorso, std::ios::binary);
  if (!f) throw std::runtime_error("cannot read " + percorso.string());
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// The sample: the first folder under samples/ that holds a line description.
Scenario campione() {
  Scenario s;
  s.nome = "campione";
  for (const auto& cartella : fs::directory_iterator(fs::path(SORGENTI_PATH) / "samples")) {
    if (!cartella.is_directory()) continue;
    std::vector<fs::path> file;
    for (const auto& f : fs::directory_iterator(cartella)) file.push_back(f.path());
    std::sort(file.begin(), file.end());
    for (const auto& f : file) {
      std::string nome = f.filename().string();
      const std::string suffisso = "_linea.txt";
      if (nome.size() > suffisso.size() && nome.ends_with(suffisso)) {
        s.percorso = nome.substr(0, nome.size() - suffisso.size());
      }
    }
    if (s.percorso.empty()) continue;
    for (const auto& f : file) {
      std::string nome = f.filename().string();
      if (nome.starts_with(s.percorso + "_") && nome.ends_with("-.txt")) {
        s.treno = nome.substr(s.percorso.size() + 1, nome.size() - s.percorso.size() - 6);
      }
      s.file.push_back({nome, leggi(f)});
    }
    return s;
  }
  s.nome.clear();  // no sample yet
  return s;
}

Scenario linea_lunga_generata() {
  DescrizioniGenerate d = genera_linea_lunga(1000);
  Scenario s;
  s.nome = "linea_1000km";
  s.percorso = "Lunga";
  s.treno = "T1000";
  s.file = {{"Lunga_linea.txt", d.linea}, {"Lunga_T1000-.txt", d.treno}};
  return s;
}

void svuota_cartella(const Scenario& s) {
  for (const auto& voce : fs::directory_iterator(s.cartella)) {
    if (voce.path() != s.pacchetto) fs::remove_all(voce.path());
  }
}

void prepara(Scenario& s) {
  std::string programma = leggi(PACCHETTO_PATH);
  std::string byte;
  std::string errore;
  if (!contenitore::scrivi_pacchetto(programma, s.percorso, s.treno, s.file, byte, &errore)) {
    throw std::runtime_error("cannot build the package " + s.nome + ": " + errore);
  }
  s.cartella = std::string(BANCO_CARTELLA) + "/" + s.nome;
  fs::remove_all(s.cartella);
  fs::create_directories(s.cartella);
  s.pacchetto = s.cartella + "/pacchetto_" + s.nome;
  std::ofstream(s.pacchetto, std::ios::binary).write(byte.data(), std::streamsize(byte.size()));
  fs::permissions(s.pacchetto, fs::perms::owner_all);
}

struct Misura {
  double secondi = 0;
  long picco_kib = 0;
  int stato = -1;
};

// Runs a program through misura_figlio and reads back its line.
Misura esegui(std::vector<std::string> comando) {
  int tubo[2];
  if (pipe(tubo) != 0) throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t azioni;
  posix_spawn_file_actions_init(&azioni);
  posix_spawn_file_actions_adddup2(&azioni, tubo[1], 1);
  posix_spawn_file_actions_addclose(&azioni, tubo[0]);
  comando.insert(comando.begin(), MISURA_FIGLIO_PATH);
  std::vector<char*> argv;
  argv.reserve(comando.size() + 1);
  for (std::string& parola : comando) argv.push_back(parola.data());
  argv.push_back(nullptr);
  pid_t pid;
  int errore = posix_spawn(&pid, argv[0], &azioni, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&azioni);
  close(tubo[1]);
  if (errore != 0) {
    close(tubo[0]);
    throw std::runtime_error("cannot start misura_figlio");
  }
  std::string riga;
  char blocco[256];
  ssize_t n;
  while ((n = read(tubo[0], blocco, sizeof blocco)) > 0) riga.append(blocco, size_t(n));
  close(tubo[0]);
  int stato;
  waitpid(pid, &stato, 0);
  Misura m;
  long long ns = 0;
  if (std::sscanf(riga.c_str(), "%lld %ld %d", &ns, &m.picco_kib, &m.stato) != 3) {
    throw std::runtime_error("misura_figlio gave no measurement");
  }
  m.secondi = double(ns) / 1e9;
  return m;
}

// One untimed run of the package, which also warms the disk cache: what it
// writes, every carried file as extracted (the readers delete the
// descriptions afterwards) and what the folder holds at the end, is what
// the floors write.
void raccogli_uscite(Scenario& s) {
  svuota_cartella(s);
  Misura m = esegui({s.pacchetto});
  if (m.stato != 0) {
    throw std::runtime_error("the package " + s.nome + " ended with status " +
                             std::to_string(m.stato));
  }
  s.uscite.clear();
  for (const auto& f : s.file) s.uscite[f.nome] = f.contenuto;
  for (const auto& voce : fs::directory_iterator(s.cartella)) {
    if (voce.path() == s.pacchetto) continue;
    s.uscite[voce.path().filename().string()] = leggi(voce.path());
  }
}

// The command of bench/pavimento that writes as many bytes as the package.
std::vector<std::string> comando_pavimento(const Scenario& s, bool durevole) {
  std::vector<std::string> comando = {PAVIMENTO_PATH};
  if (durevole) comando.push_back("--durevole");
  comando.push_back(s.cartella);
  for (const auto& [nome, byte] : s.uscite) {
    comando.push_back(nome);
    comando.push_back(std::to_string(byte.size()));
  }
  return comando;
}

// Each package run is followed by a run of the floor process on the same
// disk, so that both see the machine in the same state and their ratio does
// not drift with it.
void corsa_pacchetto(benchmark::State& stato, Scenario* s) {
  const std::vector<std::string> pavimento = comando_pavimento(*s, false);
  for (auto _ : stato) {
    svuota_cartella(*s);
    Misura m = esegui({s->pacchetto});
    if (m.stato != 0) {
      stato.SkipWithError(("the package ended with status " + std::to_string(m.stato)).c_str());
      return;
    }
    stato.SetIterationTime(m.secondi);
    s->tempi_pacchetto.push_back(m.secondi);
    s->picco_kib = std::max(s->picco_kib, m.picco_kib);
    svuota_cartella(*s);
    Misura f = esegui(pavimento);
    if (f.stato != 0) {
      stato.SkipWithError("the floor process failed");
      return;
    }
    s->tempi_processo.push_back(f.secondi);
  }
  uint64_t totale = 0;
  for (const auto& [nome, byte] : s->uscite) totale += byte.size();
  stato.counters["byte_scritti"] = double(totale);
  stato.counters["picco_memoria"] = double(s->picco_kib) * 1024;
}

// The same files with the same bytes, through a 64 KiB stdio buffer.
void pavimento(benchmark::State& stato, Scenario* s) {
  static char buffer[65536];
  for (auto _ : stato) {
    svuota_cartella(*s);
    auto inizio = std::chrono::steady_clock::now();
    for (const auto& [nome, byte] : s->uscite) {
      std::FILE* f = std::fopen((s->cartella + "/" + nome).c_str(), "wb");
      if (f == nullptr) {
        stato.SkipWithError("cannot create a file");
        return;
      }
      std::setvbuf(f, buffer, _IOFBF, sizeof buffer);
      for (size_t i = 0; i < byte.size(); i += 4096) {
        std::fwrite(byte.data() + i, 1, std::min<size_t>(4096, byte.size() - i), f);
      }
      std::fclose(f);
    }
    std::chrono::duration<double> durata = std::chrono::steady_clock::now() - inizio;
    stato.SetIterationTime(durata.count());
    s->tempi_pavimento.push_back(durata.count());
  }
}

// The same number of bytes in the same files, each synced and renamed into
// place by bench/pavimento: what a durable installer would pay.
void pavimento_durevole(benchmark::State& stato, Scenario* s) {
  const std::vector<std::string> comando = comando_pavimento(*s, true);
  for (auto _ : stato) {
    svuota_cartella(*s);
    Misura m = esegui(comando);
    if (m.stato != 0) {
      stato.SkipWithError("the floor process failed");
      return;
    }
    stato.SetIterationTime(m.secondi);
    s->tempi_durevole.push_back(m.secondi);
  }
}

double mediana(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

double rapporto(double a, double b) { return b > 0 ? a / b : 0.0; }

void riassunto(const std::vector<Scenario*>& scenari) {
  std::printf("\nmedian times in ms; ratio = package / floor\n");
  std::printf("%-14s %9s %15s %15s %15s %12s %10s\n", "scenario", "package", "floor (ratio)",
              "process (ratio)", "durable (ratio)", "peak memory", "bytes out");
  for (const Scenario* s : scenari) {
    const double p = mediana(s->tempi_pacchetto) * 1e3;
    const double f = mediana(s->tempi_pavimento) * 1e3;
    const double fp = mediana(s->tempi_processo) * 1e3;
    const double fd = mediana(s->tempi_durevole) * 1e3;
    uint64_t byte = 0;
    for (const auto& [nome, b] : s->uscite) byte += b.size();
    std::printf("%-14s %9.2f %7.2f (%5.2f) %7.2f (%5.2f) %7.2f (%5.2f) %9.2f MB %10llu\n",
                s->nome.c_str(), p, f, rapporto(p, f), fp, rapporto(p, fp), fd, rapporto(p, fd),
                double(s->picco_kib) * 1024 / 1e6, static_cast<unsigned long long>(byte));
  }
  std::printf(
      "floor: the same bytes from this process; process: the same number of bytes from a\n"
      "process of its own, start included; durable: the same, each file synced and renamed\n");
  // The ground plan of the longest line as plain doubles: 2 x 1,007,001 x 8.
  const double piano = 2.0 * 1007001 * 8;
  for (const Scenario* s : scenari) {
    if (s->nome != "linea_1000km") continue;
    std::printf("peak memory of %s / ground plan as doubles (%.2f MB): %.2f\n", s->nome.c_str(),
                piano / 1e6, double(s->picco_kib) * 1024 / piano);
  }
}

int banco(int argc, char** argv) {
  bool breve = false;
  std::vector<char*> argomenti;
  for (int i = 0; i < argc; ++i) {
    if (std::strcmp(argv[i], "--breve") == 0) {
      breve = true;
    } else {
      argomenti.push_back(argv[i]);
    }
  }
  int n = int(argomenti.size());
  benchmark::Initialize(&n, argomenti.data());

  Scenario piccolo = campione();
  Scenario lungo = linea_lunga_generata();
  std::vector<Scenario*> scenari = {&lungo};
  if (piccolo.nome.empty()) {
    std::fprintf(stderr, "no sample scenario under samples/: only the long line is measured\n");
  } else {
    scenari.insert(scenari.begin(), &piccolo);
  }
  for (Scenario* s : scenari) {
    prepara(*s);
    raccogli_uscite(*s);
    const int giri = breve ? 1 : (s == &piccolo ? 40 : 30);
    benchmark::RegisterBenchmark(("pacchetto/" + s->nome).c_str(), corsa_pacchetto, s)
        ->UseManualTime()
        ->Iterations(giri)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("pavimento/" + s->nome).c_str(), pavimento, s)
        ->UseManualTime()
        ->Iterations(giri)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("pavimento_durevole/" + s->nome).c_str(), pavimento_durevole, s)
        ->UseManualTime()
        ->Iterations(giri)
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  riassunto(scenari);
  bool completo = true;
  for (Scenario* s : scenari) {
    fs::remove_all(s->cartella);
    if (s->tempi_pacchetto.empty() || s->tempi_pavimento.empty() || s->tempi_processo.empty() ||
        s->tempi_durevole.empty()) {
      completo = false;
    }
  }
  return completo ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return banco(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "banco: %s\n", e.what());
    return 1;
  }
}
