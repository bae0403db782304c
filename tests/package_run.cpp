/*
 * Runs a package program as a child process in a temporary folder and records its output, its exit
 * status and the folder's files before and after. run_package drives the whole path: build_package
 * makes the bytes from the program read by package_program, run_in_folder lays out the folder and
 * calls launch, and the registered repetitions then receive the finished result. The list of
 * repetitions and the program's bytes are shared by all runs in the process. put_name_field and
 * raw_record stand apart from that path and prepare bytes for damaged packages.
 */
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
#include "tools/system/temp_folder.h"

namespace fs = std::filesystem;

namespace {

// The list is built at the first call, so a static initializer in another source file can register
// a repetition whatever the order of initialization.
std::vector<Repetition>& repetitions() {
  static std::vector<Repetition> registered;
  return registered;
}

// The files of the folder other than the package, name -> bytes.
std::map<std::string, std::string> files_besides(const std::string& folder,
                                                 const std::string& left_out) {
  std::map<std::string, std::string> files = folder_files(folder);
  files.erase(left_out);
  return files;
}

// Reads both pipes to their end or to the deadline; true when both ended.
bool collect(int out_fd, int err_fd, std::string& out, std::string& err,
             std::chrono::steady_clock::time_point deadline) {
  struct pollfd fds[2] = {{out_fd, POLLIN, 0}, {err_fd, POLLIN, 0}};
  std::string* targets[2] = {&out, &err};
  int open_count = 2;
  while (open_count > 0) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    // What is left is cut to whole milliseconds, so less than 1 ms counts as expired. Text already
    // read stays in out and err.
    if (left.count() <= 0) return false;
    int n = poll(fds, 2, static_cast<int>(left.count()));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw std::runtime_error("poll failed");
    for (int i = 0; i < 2; ++i) {
      // A closed pipe can report POLLHUP without POLLIN, so any event leads to a read, which then
      // returns 0 at the end.
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char block[4096];
      ssize_t got = read(fds[i].fd, block, sizeof block);
      if (got > 0) {
        targets[i]->append(block, static_cast<size_t>(got));
      } else if (got == 0 || errno != EINTR) {
        // poll ignores a negative descriptor, so the ended pipe no longer wakes the loop while the
        // other is still read.
        fds[i].fd = -1;
        --open_count;
      }
    }
  }
  return true;
}

// Runs argv with its standard output and error captured, from the root folder
// so that nothing depends on the working folder.
void launch(const std::vector<std::string>& argv, std::chrono::milliseconds limit,
            PackageRun& run) {
  int out_pipe[2], err_pipe[2];
  if (pipe(out_pipe) != 0 || pipe(err_pipe) != 0) throw std::runtime_error("pipe failed");
  // The pointers refer into argv's strings, and the list ends with the null that execvp requires.
  // It is built before the fork so that the child need not allocate.
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    // With /dev/null as input, a program that reads gets end of file instead of waiting at the
    // terminal.
    int null_fd = open("/dev/null", O_RDONLY);
    if (null_fd >= 0) dup2(null_fd, 0);
    dup2(out_pipe[1], 1);
    dup2(err_pipe[1], 2);
    close(out_pipe[0]);
    close(err_pipe[0]);
    // _exit skips the exit handlers and stream buffers copied from the test process. A failed
    // chdir shows as status 126, a failed execvp as 127.
    if (chdir("/") != 0) _exit(126);
    execvp(args[0], args.data());
    _exit(127);
  }
  // The parent must drop its write ends, or the reads would never see end of file after the child
  // has finished.
  close(out_pipe[1]);
  close(err_pipe[1]);
  auto deadline = std::chrono::steady_clock::now() + limit;
  bool done = collect(out_pipe[0], err_pipe[0], run.out, run.err, deadline);
  close(out_pipe[0]);
  close(err_pipe[0]);
  int wait_status = 0;
  while (true) {
    // After both pipes ended the wait blocks; otherwise it looks every 10 ms until the deadline,
    // kills the child, and then blocks to reap it.
    pid_t r = waitpid(pid, &wait_status, done ? 0 : WNOHANG);
    if (r == pid) break;
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) throw std::runtime_error("waitpid failed");
    if (std::chrono::steady_clock::now() >= deadline) {
      kill(pid, SIGKILL);
      run.timed_out = true;
      done = true;
    } else {
      usleep(10000);
    }
  }
  run.status = WIFEXITED(wait_status) && !run.timed_out ? WEXITSTATUS(wait_status) : -1;
}

}  // namespace

const std::string& package_program() {
  static std::once_flag read_once;
  static std::string program;
  std::call_once(read_once, [] { program = read_file(PACCHETTO_PATH); });
  return program;
}

std::string build_package(const TestPackage& package, std::string_view program) {
  std::string bytes;
  std::string error;
  if (!contenitore::scrivi_pacchetto(program, package.route, package.train, package.files, bytes,
                                     &error)) {
    throw std::runtime_error("cannot build the package: " + error);
  }
  // An empty std::function throws when called, hence the test.
  if (package.alter) package.alter(bytes);
  return bytes;
}

PackageRun run_in_folder(const TestPackage& package, const std::string& package_bytes,
                         const std::string& file_name, const std::vector<std::string>& command) {
  TempFolder folder;
  for (const std::string& name : package.subfolders) fs::create_directory(folder / name);
  for (const auto& [name, content] : package.existing) {
    write_plain_file(folder / name, content);
  }
  // Permissions come after the contents, because each name must already exist here and a read-only
  // file could refuse the writing.
  for (const std::string& name : package.read_only) {
    fs::permissions(folder / name,
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  }
  const std::string path = folder / file_name;
  write_plain_file(path, package_bytes);
  fs::permissions(path, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                            fs::perms::others_read | fs::perms::others_exec);

  PackageRun run;
  // Taken once everything is in place, so a difference from run.after comes from the run and not
  // from the preparation.
  run.before = files_besides(folder.path(), file_name);
  std::vector<std::string> argv = command;
  argv.push_back(path);
  launch(argv, package.time_limit, run);
  run.after = files_besides(folder.path(), file_name);
  run.folders_after = subfolders(folder.path());
  run.package_intact = file_exists(path) && read_file(path) == package_bytes;
  return run;
}

PackageRun run_package(const TestPackage& package) {
  PackageRun run =
      run_in_folder(package, build_package(package, package_program()), package.file_name);
  for (const Repetition& repetition : repetitions()) repetition(package, run);
  return run;
}

void register_repetition(Repetition repetition) { repetitions().push_back(std::move(repetition)); }

// The field is replaced by one of equal length, so later offsets stay valid. In a package of 300
// bytes, start 200 is the last that fits; 201 throws.
void put_name_field(std::string& package, uint64_t start, std::string_view bytes) {
  if (bytes.size() > contenitore::lunghezza_campo_nome ||
      start + contenitore::lunghezza_campo_nome > package.size()) {
    throw std::runtime_error("name field out of the package");
  }
  std::string field(bytes);
  field.resize(contenitore::lunghezza_campo_nome, '\0');
  package.replace(start, field.size(), field);
}

std::string raw_record(std::string_view name_field, int32_t length, std::string_view content) {
  std::string record(name_field);
  if (record.size() > contenitore::lunghezza_campo_nome) {
    throw std::runtime_error("name field longer than 100 bytes");
  }
  record.resize(contenitore::lunghezza_campo_nome, '\0');
  // The length goes out low byte first and is not checked against the content: 258 gives 02 01 00
  // 00, and -1 gives four FF bytes.
  uint32_t u = static_cast<uint32_t>(length);
  for (int i = 0; i < 4; ++i) record.push_back(static_cast<char>((u >> (8 * i)) & 0xFFu));
  record.append(content);
  return record;
}
