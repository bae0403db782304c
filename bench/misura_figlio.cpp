// misura_figlio PROGRAM [ARGS...]
// Runs PROGRAM with its output thrown away and prints one line:
//   <wall time in ns> <peak resident memory in KiB> <exit status, or -1>
// The peak is the child's own: it is started from this small process, so the
// pages of a large parent never count towards it.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: misura_figlio PROGRAM [ARGS...]\n");
    return 2;
  }
  timespec inizio, fine;
  clock_gettime(CLOCK_MONOTONIC, &inizio);
  pid_t pid = fork();
  if (pid < 0) return 1;
  if (pid == 0) {
    int nulla = open("/dev/null", O_RDWR);
    dup2(nulla, 0);
    dup2(nulla, 1);
    dup2(nulla, 2);
    execv(argv[1], argv + 1);
    _exit(127);
  }
  int stato = 0;
  rusage uso{};
  if (wait4(pid, &stato, 0, &uso) != pid) return 1;
  clock_gettime(CLOCK_MONOTONIC, &fine);
  long long ns = (fine.tv_sec - inizio.tv_sec) * 1000000000LL + (fine.tv_nsec - inizio.tv_nsec);
  std::printf("%lld %ld %d\n", ns, uso.ru_maxrss, WIFEXITED(stato) ? WEXITSTATUS(stato) : -1);
  return 0;
}
