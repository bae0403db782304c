#include "tests/package_run.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <mutex>
#include <stdexcept>

#include "tests/support/files.h"
#include "tools/temp_folder.h"

namespace fs = std::filesystem;

namespace {

std::vector<Repetition>& ripetizioni() {
  static std::vector<Repetition> elenco_ripetizioni;
  return elenco_ripetizioni;
}

// The files of the folder other than the package, name -> bytes.
std::map<std::string, std::string> file_della_cartella(const std::string& cartella,
                                                       const std::string& escluso) {
  std::map<std::string, std::string> file = folder_files(cartella);
  file.erase(escluso);
  return file;
}

// Reads both pipes to their end or to the deadline; true when both ended.
bool raccogli(int fd_uscita, int fd_errori, std::string& uscita, std::string& errori,
              std::chrono::steady_clock::time_point scadenza) {
  struct pollfd fds[2] = {{fd_uscita, POLLIN, 0}, {fd_errori, POLLIN, 0}};
  std::string* destinazioni[2] = {&uscita, &errori};
  int aperti = 2;
  while (aperti > 0) {
    auto resto = std::chrono::duration_cast<std::chrono::milliseconds>(
        scadenza - std::chrono::steady_clock::now());
    if (resto.count() <= 0) return false;
    int n = poll(fds, 2, static_cast<int>(resto.count()));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw std::runtime_error("poll failed");
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char blocco[4096];
      ssize_t letti = read(fds[i].fd, blocco, sizeof blocco);
      if (letti > 0) {
        destinazioni[i]->append(blocco, static_cast<size_t>(letti));
      } else if (letti == 0 || errno != EINTR) {
        fds[i].fd = -1;
        --aperti;
      }
    }
  }
  return true;
}

// Runs argv with its standard output and error captured, from the root folder
// so that nothing depends on the working folder.
void lancia(const std::vector<std::string>& argv, std::chrono::milliseconds limite,
            PackageRun& esecuzione) {
  int uscita[2], errori[2];
  if (pipe(uscita) != 0 || pipe(errori) != 0) throw std::runtime_error("pipe failed");
  std::vector<char*> argomenti;
  for (const std::string& a : argv) argomenti.push_back(const_cast<char*>(a.c_str()));
  argomenti.push_back(nullptr);
  pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    int nulla = open("/dev/null", O_RDONLY);
    if (nulla >= 0) dup2(nulla, 0);
    dup2(uscita[1], 1);
    dup2(errori[1], 2);
    close(uscita[0]);
    close(errori[0]);
    if (chdir("/") != 0) _exit(126);
    execvp(argomenti[0], argomenti.data());
    _exit(127);
  }
  close(uscita[1]);
  close(errori[1]);
  auto scadenza = std::chrono::steady_clock::now() + limite;
  bool finito = raccogli(uscita[0], errori[0], esecuzione.out, esecuzione.err, scadenza);
  close(uscita[0]);
  close(errori[0]);
  int stato = 0;
  while (true) {
    pid_t r = waitpid(pid, &stato, finito ? 0 : WNOHANG);
    if (r == pid) break;
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) throw std::runtime_error("waitpid failed");
    if (std::chrono::steady_clock::now() >= scadenza) {
      kill(pid, SIGKILL);
      esecuzione.timed_out = true;
      finito = true;
    } else {
      usleep(10000);
    }
  }
  esecuzione.status = WIFEXITED(stato) && !esecuzione.timed_out ? WEXITSTATUS(stato) : -1;
}

}  // namespace

const std::string& package_program() {
  static std::once_flag fatto;
  static std::string programma;
  std::call_once(fatto, [] { programma = read_file(PACCHETTO_PATH); });
  return programma;
}

std::string build_package(const TestPackage& pacchetto, std::string_view programma) {
  std::string byte;
  std::string errore;
  if (!contenitore::scrivi_pacchetto(programma, pacchetto.route, pacchetto.train, pacchetto.files,
                                     byte, &errore)) {
    throw std::runtime_error("cannot build the package: " + errore);
  }
  if (pacchetto.alter) pacchetto.alter(byte);
  return byte;
}

PackageRun run_in_folder(const TestPackage& pacchetto, const std::string& byte_pacchetto,
                         const std::string& nome_file, const std::vector<std::string>& comando) {
  TempFolder cartella;
  for (const std::string& nome : pacchetto.subfolders) fs::create_directory(cartella / nome);
  for (const auto& [nome, contenuto] : pacchetto.existing) {
    write_file(cartella / nome, contenuto);
  }
  for (const std::string& nome : pacchetto.read_only) {
    fs::permissions(cartella / nome,
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  }
  const std::string percorso = cartella / nome_file;
  write_file(percorso, byte_pacchetto);
  fs::permissions(percorso, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                fs::perms::others_read | fs::perms::others_exec);

  PackageRun esecuzione;
  esecuzione.before = file_della_cartella(cartella.path(), nome_file);
  std::vector<std::string> argv = comando;
  argv.push_back(percorso);
  lancia(argv, pacchetto.time_limit, esecuzione);
  esecuzione.after = file_della_cartella(cartella.path(), nome_file);
  esecuzione.folders_after = subfolders(cartella.path());
  esecuzione.package_intact = file_exists(percorso) && read_file(percorso) == byte_pacchetto;
  return esecuzione;
}

PackageRun run_package(const TestPackage& pacchetto) {
  PackageRun esecuzione =
      run_in_folder(pacchetto, build_package(pacchetto, package_program()), pacchetto.file_name);
  for (const Repetition& ripetizione : ripetizioni()) ripetizione(pacchetto, esecuzione);
  return esecuzione;
}

void register_repetition(Repetition ripetizione) {
  ripetizioni().push_back(std::move(ripetizione));
}

void put_name_field(std::string& pacchetto, uint64_t inizio, std::string_view byte) {
  if (byte.size() > contenitore::lunghezza_campo_nome ||
      inizio + contenitore::lunghezza_campo_nome > pacchetto.size()) {
    throw std::runtime_error("name field out of the package");
  }
  std::string campo(byte);
  campo.resize(contenitore::lunghezza_campo_nome, '\0');
  pacchetto.replace(inizio, campo.size(), campo);
}

std::string raw_record(std::string_view campo_nome, int32_t lunghezza, std::string_view contenuto) {
  std::string record(campo_nome);
  if (record.size() > contenitore::lunghezza_campo_nome) {
    throw std::runtime_error("name field longer than 100 bytes");
  }
  record.resize(contenitore::lunghezza_campo_nome, '\0');
  uint32_t u = static_cast<uint32_t>(lunghezza);
  for (int i = 0; i < 4; ++i) record.push_back(static_cast<char>((u >> (8 * i)) & 0xFFu));
  record.append(contenuto);
  return record;
}
