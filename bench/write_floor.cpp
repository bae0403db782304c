// write_floor [--durable] FOLDER NAME SIZE [NAME SIZE]...
// The write floor as a process of its own: starts, then writes SIZE bytes to
// FOLDER/NAME for each pair with plain buffered writes (4 KiB at a time
// through a 64 KiB stdio buffer). With --durable each file goes first to a
// temporary name, is synced to the disk and then renamed, and the folder is
// synced after the rename, the way the package program replaces a file. The bytes are a fixed
// pattern: the floor is the cost of starting a process and writing that many bytes, not of making
// them. It uses the C library alone, so that its start is as cheap as a start can be.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool write_file(const char* path, long long count, bool durable) {
  static char buffer[65536];
  static char block[4096];
  char name[4096];
  if (std::snprintf(name, sizeof name, "%s%s", path, durable ? ".~tmp" : "") >=
      static_cast<int>(sizeof name)) {
    return false;
  }
  std::FILE* f = std::fopen(name, "wb");
  if (f == nullptr) return false;
  std::setvbuf(f, buffer, _IOFBF, sizeof buffer);
  for (long long done = 0; done < count; done += sizeof block) {
    size_t n =
        count - done < static_cast<long long>(sizeof block) ? size_t(count - done) : sizeof block;
    if (std::fwrite(block, 1, n, f) != n) return false;
  }
  if (durable && (std::fflush(f) != 0 || fsync(fileno(f)) != 0)) return false;
  if (std::fclose(f) != 0) return false;
  return !durable || std::rename(name, path) == 0;
}

// The folder's entries to the disk, after the renames.
bool sync_folder(const char* folder) {
  const int fd = open(folder, O_RDONLY | O_DIRECTORY);
  if (fd < 0) return false;
  const bool ok = fsync(fd) == 0;
  close(fd);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  int i = 1;
  bool durable = false;
  if (i < argc && std::strcmp(argv[i], "--durable") == 0) {
    durable = true;
    ++i;
  }
  if (argc - i < 1 || (argc - i - 1) % 2 != 0) {
    std::fprintf(stderr, "usage: write_floor [--durable] FOLDER NAME SIZE [NAME SIZE]...\n");
    return 2;
  }
  const char* folder = argv[i++];
  for (; i + 1 < argc; i += 2) {
    char path[4096];
    if (std::snprintf(path, sizeof path, "%s/%s", folder, argv[i]) >=
            static_cast<int>(sizeof path) ||
        !write_file(path, std::atoll(argv[i + 1]), durable) || (durable && !sync_folder(folder))) {
      return 1;
    }
  }
  return 0;
}
