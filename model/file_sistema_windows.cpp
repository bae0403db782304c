// Windows face of the file primitives. Names are 8-bit text, so every call is
// the ANSI one.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>

#include "model/file_sistema.h"

namespace file_sistema {

namespace {

// A plain file that may be replaced: not a folder, not a link or junction,
// not read-only.
bool sostituibile(DWORD attributi) {
  return (attributi &
          (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_READONLY)) == 0;
}

}  // namespace

std::string unisci(std::string_view cartella, std::string_view nome) {
  std::string percorso(cartella);
  percorso += '\\';
  percorso += nome;
  return percorso;
}

bool esiste(const std::string& percorso) {
  return GetFileAttributesA(percorso.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool cancella(const std::string& percorso) { return DeleteFileA(percorso.c_str()) != 0; }

bool leggi_tutto(const std::string& percorso, std::string& contenuto) {
  // Opening a folder this way fails; a device is not a disk file.
  HANDLE file = CreateFileA(percorso.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  bool ok = GetFileType(file) == FILE_TYPE_DISK;
  contenuto.clear();
  char blocco[65536];
  while (ok) {
    DWORD letti = 0;
    ok = ReadFile(file, blocco, sizeof blocco, &letti, nullptr) != 0;
    if (!ok || letti == 0) break;
    contenuto.append(blocco, letti);
  }
  CloseHandle(file);
  return ok;
}

FileNuovo::~FileNuovo() { abbandona(); }

void FileNuovo::abbandona() {
  if (file_ != nullptr) {
    std::fclose(file_);
    file_ = nullptr;
  }
  if (!temporaneo_.empty()) {
    DeleteFileA(temporaneo_.c_str());
    temporaneo_.clear();
  }
}

bool FileNuovo::apri(const std::string& percorso) {
  abbandona();
  guasto_ = false;
  destinazione_ = percorso;
  DWORD attributi = GetFileAttributesA(percorso.c_str());
  if (attributi != INVALID_FILE_ATTRIBUTES && !sostituibile(attributi)) return false;
  const std::string pid = std::to_string(static_cast<unsigned>(GetCurrentProcessId()));
  for (unsigned tentativo = 0; tentativo < 100; ++tentativo) {
    std::string nome = percorso + ".~" + pid + "." + std::to_string(tentativo);
    HANDLE h = CreateFileA(nome.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
      DWORD causa = GetLastError();
      if (causa == ERROR_FILE_EXISTS || causa == ERROR_ALREADY_EXISTS) continue;
      return false;
    }
    // The handle goes to the C runtime, which buffers the writes and closes
    // it with the stream.
    int fd = _open_osfhandle(reinterpret_cast<intptr_t>(h), _O_WRONLY | _O_BINARY);
    if (fd < 0) {
      CloseHandle(h);
      DeleteFileA(nome.c_str());
      return false;
    }
    file_ = _fdopen(fd, "wb");
    if (file_ == nullptr) {
      _close(fd);
      DeleteFileA(nome.c_str());
      return false;
    }
    temporaneo_ = nome;
    return true;
  }
  return false;
}

bool FileNuovo::scrivi(const void* dati, size_t n) {
  if (file_ == nullptr || guasto_) return false;
  if (n > 0 && std::fwrite(dati, 1, n, file_) != n) guasto_ = true;
  return !guasto_;
}

bool FileNuovo::conferma() {
  if (file_ == nullptr) return false;
  // The bytes reach the disk before the name moves, so the target is either
  // the old file or the whole new one.
  bool ok = !guasto_ && std::fflush(file_) == 0 &&
            FlushFileBuffers(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file_)))) != 0;
  ok = (std::fclose(file_) == 0) && ok;
  file_ = nullptr;
  if (ok) {
    ok = MoveFileExA(temporaneo_.c_str(), destinazione_.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
  }
  if (ok) {
    temporaneo_.clear();
  } else {
    abbandona();
  }
  return ok;
}

}  // namespace file_sistema
