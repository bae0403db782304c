// pavimento [--durevole] FOLDER NAME SIZE [NAME SIZE]...
// The write floor as a process of its own: starts, then writes SIZE bytes to
// FOLDER/NAME for each pair with plain buffered writes (4 KiB at a time
// through a 64 KiB stdio buffer). With --durevole each file goes first to a
// temporary name, is synced to the disk and then renamed, the way the package
// program replaces a file. The bytes are a fixed pattern: the floor is the
// cost of starting a process and writing that many bytes, not of making them.
// It uses the C library alone, so that its start is as cheap as a start can be.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool scrivi(const char* percorso, long long quanti, bool durevole) {
  static char buffer[65536];
  static char blocco[4096];
  char nome[4096];
  if (std::snprintf(nome, sizeof nome, "%s%s", percorso, durevole ? ".~tmp" : "") >=
      static_cast<int>(sizeof nome)) {
    return false;
  }
  std::FILE* f = std::fopen(nome, "wb");
  if (f == nullptr) return false;
  std::setvbuf(f, buffer, _IOFBF, sizeof buffer);
  for (long long fatti = 0; fatti < quanti; fatti += sizeof blocco) {
    size_t n = quanti - fatti < static_cast<long long>(sizeof blocco) ? size_t(quanti - fatti)
                                                                      : sizeof blocco;
    if (std::fwrite(blocco, 1, n, f) != n) return false;
  }
  if (durevole && (std::fflush(f) != 0 || fsync(fileno(f)) != 0)) return false;
  if (std::fclose(f) != 0) return false;
  return !durevole || std::rename(nome, percorso) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  int i = 1;
  bool durevole = false;
  if (i < argc && std::strcmp(argv[i], "--durevole") == 0) {
    durevole = true;
    ++i;
  }
  if (argc - i < 1 || (argc - i - 1) % 2 != 0) {
    std::fprintf(stderr, "usage: pavimento [--durevole] FOLDER NAME SIZE [NAME SIZE]...\n");
    return 2;
  }
  const char* cartella = argv[i++];
  for (; i + 1 < argc; i += 2) {
    char percorso[4096];
    if (std::snprintf(percorso, sizeof percorso, "%s/%s", cartella, argv[i]) >=
            static_cast<int>(sizeof percorso) ||
        !scrivi(percorso, std::atoll(argv[i + 1]), durevole)) {
      return 1;
    }
  }
  return 0;
}
