#include "tests/shared_folder.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <stdexcept>
#include <thread>

#include "tests/support/files.h"

namespace fs = std::filesystem;

namespace {

struct Launch {
  std::vector<std::string> argv;
  std::string out_path, err_path;
  rlim_t limit = RLIM_INFINITY;
  int resource = RLIMIT_AS;
  bool as_nobody = false;
};

// The user nobody's number on Debian and most systems.
constexpr uid_t nobody = 65534;

// Goes to the folder of path one component at a time, so that a path longer
// than the system takes at once is reached too, and returns the program's
// name there ("./name"); "" when the way is barred.
std::string go_to_folder_of(const std::string& path) {
  const size_t last = path.find_last_of('/');
  if (last == std::string::npos || chdir("/") != 0) return "";
  size_t start = 1;
  while (start < last) {
    size_t end = path.find('/', start);
    if (end == std::string::npos || end > last) end = last;
    if (end > start && chdir(path.substr(start, end - start).c_str()) != 0) return "";
    start = end + 1;
  }
  return "./" + path.substr(last + 1);
}

// Forks a child that waits until the gate's write end is closed, then runs
// argv from the root folder with its output going to the two files.
pid_t start(const Launch& launch, const int gate[2]) {
  std::vector<char*> args;
  for (const std::string& a : launch.argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid > 0) return pid;
  close(gate[1]);
  char byte;
  while (read(gate[0], &byte, 1) < 0 && errno == EINTR) {
  }
  int null_fd = open("/dev/null", O_RDONLY);
  int out_fd = open(launch.out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  int err_fd = open(launch.err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (null_fd < 0 || out_fd < 0 || err_fd < 0) _exit(126);
  dup2(null_fd, 0);
  dup2(out_fd, 1);
  dup2(err_fd, 2);
  if (launch.as_nobody && (setgid(nobody) != 0 || setuid(nobody) != 0)) _exit(126);
  // A program run by itself is started from its folder by its plain name: its
  // path may be longer than the system takes at once.
  std::string program = launch.argv.size() == 1 ? go_to_folder_of(launch.argv[0]) : "";
  if (program.empty()) {
    if (chdir("/") != 0) _exit(126);
  } else {
    args[0] = program.data();
  }
  if (launch.limit != RLIM_INFINITY) {
    struct rlimit limit = {launch.limit, launch.limit};
    if (setrlimit(launch.resource, &limit) != 0) _exit(126);
  }
  execvp(args[0], args.data());
  _exit(127);
}

// Waits for the child up to the deadline, then kills it.
ProcessEnd finish(pid_t pid, std::chrono::steady_clock::time_point deadline) {
  ProcessEnd end;
  int wait_status = 0;
  for (;;) {
    pid_t r = waitpid(pid, &wait_status, WNOHANG);
    if (r == pid) break;
    if (r < 0 && errno != EINTR) throw std::runtime_error("waitpid failed");
    // The flag makes the kill go out once. The loop then goes on until waitpid has collected the
    // child, so no zombie stays behind.
    if (std::chrono::steady_clock::now() >= deadline && !end.timed_out) {
      kill(pid, SIGKILL);
      end.timed_out = true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  end.status = WIFEXITED(wait_status) && !end.timed_out ? WEXITSTATUS(wait_status) : -1;
  return end;
}

std::vector<ProcessEnd> run_all(const std::vector<Launch>& launches,
                                std::chrono::milliseconds limit) {
  int gate[2];
  if (pipe(gate) != 0) throw std::runtime_error("pipe failed");
  std::vector<pid_t> pids;
  pids.reserve(launches.size());
  for (const Launch& launch : launches) pids.push_back(start(launch, gate));
  close(gate[0]);
  close(gate[1]);  // every child goes now
  const auto deadline = std::chrono::steady_clock::now() + limit;
  std::vector<ProcessEnd> ends;
  for (size_t i = 0; i < pids.size(); ++i) {
    ProcessEnd end = finish(pids[i], deadline);
    end.out = read_file(launches[i].out_path);
    end.err = read_file(launches[i].err_path);
    ends.push_back(end);
  }
  return ends;
}

}  // namespace

std::string inside_of_length(size_t length) {
  const size_t root = TempFolder().path().size();  // every one as long
  std::string inside;
  while (root + 1 + inside.size() < length) {
    if (!inside.empty()) inside += '/';
    // Pieces of at most 200 characters stay below the usual limit of 255 for one name. With a root
    // of 20 and a length of 300, the first piece has 200, then come a slash and 78 more: 20 + 1 +
    // 279 = 300.
    inside += std::string(std::min<size_t>(200, length - root - 1 - inside.size()), 'c');
  }
  return inside;
}

SharedFolder::SharedFolder(const std::string& inside) : path_(root_.path()) {
  if (!inside.empty()) {
    path_ += "/" + inside;
    fs::create_directories(path_);
  }
}

std::string SharedFolder::place(const TestPackage& package, std::string_view program) {
  std::string path = path_ + "/" + package.file_name;
  write_plain_file(path, build_package(package, program));
  fs::permissions(path, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                            fs::perms::others_read | fs::perms::others_exec);
  packages_.insert(package.file_name);
  return path;
}

std::vector<ProcessEnd> SharedFolder::run_together(const std::vector<std::string>& paths,
                                                   const std::vector<std::string>& command,
                                                   std::chrono::milliseconds limit) {
  return start_together(paths, command, std::vector<bool>(paths.size(), as_nobody_), limit);
}

std::vector<ProcessEnd> SharedFolder::run_together_as(const std::vector<std::string>& paths,
                                                      const std::vector<bool>& as_nobody) {
  return start_together(paths, {}, as_nobody, std::chrono::seconds(120));
}

std::vector<ProcessEnd> SharedFolder::start_together(const std::vector<std::string>& paths,
                                                     const std::vector<std::string>& command,
                                                     const std::vector<bool>& as_nobody,
                                                     std::chrono::milliseconds limit) {
  std::vector<Launch> launches;
  for (size_t i = 0; i < paths.size(); ++i) {
    Launch launch;
    launch.argv = command;
    launch.argv.push_back(paths[i]);
    launch.out_path = logs_ / ("out" + std::to_string(i));
    launch.err_path = logs_ / ("err" + std::to_string(i));
    launch.as_nobody = as_nobody[i];
    launches.push_back(launch);
  }
  return run_all(launches, limit);
}

bool SharedFolder::run_killed_after(const std::string& path, std::chrono::microseconds delay) {
  int gate[2];
  if (pipe(gate) != 0) throw std::runtime_error("pipe failed");
  Launch launch{{path}, logs_ / "out", logs_ / "err"};
  launch.as_nobody = as_nobody_;
  pid_t pid = start(launch, gate);
  close(gate[0]);
  close(gate[1]);
  std::this_thread::sleep_for(delay);
  kill(pid, SIGKILL);
  int wait_status = 0;
  while (waitpid(pid, &wait_status, 0) < 0 && errno == EINTR) {
  }
  return WIFSIGNALED(wait_status);
}

ProcessEnd SharedFolder::run_with_memory_limit(const std::string& path, rlim_t bytes) {
  return run_with_limit(path, RLIMIT_AS, bytes);
}

ProcessEnd SharedFolder::run_with_limit(const std::string& path, int resource, rlim_t bytes) {
  Launch launch{{path}, logs_ / "out", logs_ / "err", bytes, resource, as_nobody_};
  return run_all({launch}, std::chrono::seconds(60)).front();
}

void SharedFolder::make_unlistable() {
  if (getuid() == 0) {
    if (chown(path_.c_str(), nobody, nobody) != 0) throw std::runtime_error("chown failed");
    as_nobody_ = true;
  }
  unlistable_ = true;
  fs::permissions(path_, fs::perms::owner_write | fs::perms::owner_exec | fs::perms::group_write |
                             fs::perms::group_exec | fs::perms::others_write |
                             fs::perms::others_exec);
}

std::map<std::string, std::string> SharedFolder::files() const {
  // A folder that cannot be listed is, for a moment.
  if (unlistable_) fs::permissions(path_, fs::perms::owner_read, fs::perm_options::add);
  std::map<std::string, std::string> files = folder_files(path_);
  if (unlistable_) fs::permissions(path_, fs::perms::owner_read, fs::perm_options::remove);
  for (const std::string& name : packages_) files.erase(name);
  return files;
}
