/*
 * Times one command by passing it to measure_child as arguments, collecting that process's
 * standard output through a pipe and parsing the line it prints into a Measurement.
 */
#include "bench/measure.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>

extern char** environ;

Measurement measure(std::vector<std::string> command) {
  int pipe_ends[2];
  if (pipe(pipe_ends) != 0) throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], 1);
  posix_spawn_file_actions_addclose(&actions, pipe_ends[0]);
  command.insert(command.begin(), MEASURE_CHILD_PATH);
  std::vector<char*> argv;
  argv.reserve(command.size() + 1);
  // These pointers refer to the strings in command, so command must not change until the spawn is
  // done.
  for (std::string& word : command) argv.push_back(word.data());
  argv.push_back(nullptr);
  pid_t pid;
  int error = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // With the parent's write end left open, the read loop below would never reach end of file.
  close(pipe_ends[1]);
  if (error != 0) {
    close(pipe_ends[0]);
    throw std::runtime_error("cannot start measure_child");
  }
  std::string line;
  char block[256];
  ssize_t n;
  while ((n = read(pipe_ends[0], block, sizeof block)) > 0) line.append(block, size_t(n));
  close(pipe_ends[0]);
  int status;
  waitpid(pid, &status, 0);
  Measurement m;
  long long ns = 0;
  // For example, "1500000000 2048 0" becomes 1.5 s, 2048 KiB and status 0.
  if (std::sscanf(line.c_str(), "%lld %ld %d", &ns, &m.peak_kib, &m.status) != 3) {
    throw std::runtime_error("measure_child gave no measurement");
  }
  m.seconds = double(ns) / 1e9;
  return m;
}
