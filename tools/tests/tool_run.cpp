/*
 * Runs a program as a child process and hands back its exit status and everything it wrote, and
 * builds the small scenario that the tests feed to it. The descriptions are fixed texts, written
 * to a folder under names made from the route and the train, then packed by a run of the scenario
 * binary. Scenario runs go through one function, which chooses between a plain run and one
 * compared with the Windows tool.
 */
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
#include "tools/system/temp_folder.h"
#include "tools/tests/windows_comparison.h"

extern char** environ;

namespace tool_test {

Outcome run(const std::string& program, const std::vector<std::string>& args,
            const std::string& working_folder, const std::string& input_file) {
  // Both outputs go to files, not pipes: nothing reads them until the child has ended, and a full
  // pipe would block it for good.
  TempFolder outputs;
  std::string out_file = outputs / "stdout", err_file = outputs / "stderr";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  posix_spawn_file_actions_addopen(&actions, 2, err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  if (!input_file.empty()) {
    posix_spawn_file_actions_addopen(&actions, 0, input_file.c_str(), O_RDONLY, 0);
  }
  if (!working_folder.empty()) {
    // The child carries out these actions in the order added, so a relative input_file is opened
    // from the caller's folder, before the change of folder; a relative program path is looked up
    // after it.
    posix_spawn_file_actions_addchdir_np(&actions, working_folder.c_str());
  }
  std::vector<std::string> words = {program};
  words.insert(words.end(), args.begin(), args.end());
  // These pointers lead into the strings of words, which must stay unchanged until the spawn; the
  // list ends with a null pointer, hence the one place more.
  std::vector<char*> argv;
  argv.reserve(words.size() + 1);
  for (auto& p : words) argv.push_back(p.data());
  argv.push_back(nullptr);
  pid_t pid;
  int spawn_failure = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawn_failure != 0) throw std::runtime_error("cannot run " + program);
  int status = 0;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  // With WNOHANG the call returns 0 while the child still runs, so the loop can watch the deadline
  // between short sleeps.
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      // Collects the killed child, so that no zombie stays behind and it has ended before its
      // output folder goes.
      waitpid(pid, &status, 0);
      throw std::runtime_error(program + " did not end within the time limit");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  Outcome outcome;
  // A death by signal is told as a shell does: SIGSEGV, 11, gives 139.
  outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  outcome.out = read_file(out_file);
  outcome.err = read_file(err_file);
  return outcome;
}

Outcome run_scenario(const std::vector<std::string>& args, const std::string& working_folder) {
  if (!windows_tool().empty()) return run_compared(args, working_folder);
  return run(SCENARIO_PATH, args, working_folder);
}

// Tests find and replace pieces of this text, spaces included, so a change of spacing can break
// them.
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

// Fits test_line: the last station, at 4500, and the last signal, at 4200, lie within its 5000 m.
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

// An empty text leaves its file unwritten. The names come out as Valle_linea.txt and
// Valle_R1-.txt.
void write_scenario(const std::string& folder, const std::string& line, const std::string& train) {
  const std::string route = test_route;
  if (!line.empty()) write_plain_file(folder + "/" + route + "_linea.txt", line);
  if (!train.empty()) write_plain_file(folder + "/" + route + "_" + test_train + "-.txt", train);
}

int pack_test_scenario(const std::string& folder, const std::string& name) {
  write_scenario(folder, test_line(), test_train_text());
  const std::string stem = folder + "/" + test_route;
  return run_scenario({"pack", "--target", "linux", "-o", folder + "/" + name, "--route",
                       test_route, "--train", test_train, stem + "_linea.txt",
                       stem + "_" + test_train + "-.txt"})
      .status;
}

}  // namespace tool_test
