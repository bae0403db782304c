#include "tools/tests/tool_run.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <thread>

#include "tests/support/files.h"
#include "tools/temp_folder.h"

extern char** environ;

namespace tool_test {

Outcome run(const std::string& programma, const std::vector<std::string>& argomenti,
            const std::string& cartella_lavoro) {
  TempFolder uscite;
  std::string file_uscita = uscite / "stdout", file_errori = uscite / "stderr";
  posix_spawn_file_actions_t azioni;
  posix_spawn_file_actions_init(&azioni);
  posix_spawn_file_actions_addopen(&azioni, 1, file_uscita.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  posix_spawn_file_actions_addopen(&azioni, 2, file_errori.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  if (!cartella_lavoro.empty()) {
    posix_spawn_file_actions_addchdir_np(&azioni, cartella_lavoro.c_str());
  }
  std::vector<std::string> parole = {programma};
  parole.insert(parole.end(), argomenti.begin(), argomenti.end());
  std::vector<char*> argv;
  for (auto& p : parole) argv.push_back(p.data());
  argv.push_back(nullptr);
  pid_t pid;
  int errore = posix_spawn(&pid, programma.c_str(), &azioni, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&azioni);
  if (errore != 0) throw std::runtime_error("cannot run " + programma);
  int stato = 0;
  auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (waitpid(pid, &stato, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > limite) {
      kill(pid, SIGKILL);
      waitpid(pid, &stato, 0);
      throw std::runtime_error(programma + " did not end within the time limit");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  Outcome esito;
  esito.status = WIFEXITED(stato) ? WEXITSTATUS(stato) : 128 + WTERMSIG(stato);
  esito.out = read_file(file_uscita);
  esito.err = read_file(file_errori);
  return esito;
}

Outcome run_scenario(const std::vector<std::string>& argomenti,
                     const std::string& cartella_lavoro) {
  return run(SCENARIO_PATH, argomenti, cartella_lavoro);
}

std::string test_line() {
  return "[generale]\r\n"
         "lunghezza percorso,    5000\r\n"
         "progressiva chilometrica uno,    0,    5000,    1\r\n"
         "sfondo uno,    1\r\n"
         "ripetizione segnali 4 codici,    500,    4500\r\n"
         "[curve]\r\n"
         "curvad3,  1000,  800\r\n"
         "curvas4,  3000,  300\r\n"
         "[pendenze]\r\n"
         "pendenza,   0,    0\r\n"
         "pendenza,   2000,    6\r\n"
         "pendenza,   3500,    -4\r\n"
         "[montagne]\r\n"
         "montagna,   2500,   3500,   2\r\n"
         "[cartelli]\r\n"
         "indicatori_vmax,  1300,  95,  100,  110,  0,  95,  100,  110,  0\r\n"
         "[indicazioni]\r\n"
         "cartello_indicatore,  2600,   (PONTE)(KM 2 + 400 )\r\n"
         "[fine]\r\n";
}

std::string test_train_text() {
  return "[generale]\r\n"
         "numero vetture,  4\r\n"
         "percentuale massa frenata,  110\r\n"
         "sabbia,  120\r\n"
         "orologio,  8 15 0\r\n"
         "[aderenze]\r\n"
         "aderenza,  0,  100\r\n"
         "aderenza,  3000,  80\r\n"
         "[vel_limite]\r\n"
         "velocita,  0,  120\r\n"
         "[stazioni]\r\n"
         "stazione,     0,  8,  300,  0, 0, 0,  1,0,0,  3,1,0,  1,   8,15, 0, MONTE\r\n"
         "stazione,  4500,  2,  300,  0, 0, 0,  1,0,0,  3,1,0,  1,   8,22, 0, VALLE\r\n"
         "[rallentamenti]\r\n"
         "rallentamento,  3000,  60,  400,  1,  0,  0\r\n"
         "[segnali]\r\n"
         "segnale,    700,   2, 4, 1,  1, 0,    2,  2,1,1, 0\r\n"
         "segnale,   4200,   1, 3, 1,  0, 0,    3,  3,1,0, 0\r\n"
         "[fine]\r\n";
}

void write_scenario(const std::string& cartella, const std::string& linea,
                    const std::string& treno) {
  const std::string percorso = test_route;
  if (!linea.empty()) write_file(cartella + "/" + percorso + "_linea.txt", linea);
  if (!treno.empty()) write_file(cartella + "/" + percorso + "_" + test_train + "-.txt", treno);
}

int pack_test_scenario(const std::string& cartella, const std::string& nome) {
  write_scenario(cartella, test_line(), test_train_text());
  const std::string radice = cartella + "/" + test_route;
  return run_scenario({"pack", "--target", "linux", "-o", cartella + "/" + nome, "--route",
                       test_route, "--train", test_train, radice + "_linea.txt",
                       radice + "_" + test_train + "-.txt"})
      .status;
}

}  // namespace tool_test
