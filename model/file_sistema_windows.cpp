// Windows face of the file primitives. Names are 8-bit text, so every call is
// the ANSI one.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>

#include "model/file_sistema.h"
#include "model/file_sistema_os.h"

namespace file_sistema {

namespace {

// A plain file that may be replaced: not a folder, not a link or junction,
// not read-only.
bool sostituibile_attributi(DWORD attributi) {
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

namespace os {

bool sostituibile(const std::string& percorso) {
  DWORD attributi = GetFileAttributesA(percorso.c_str());
  if (attributi == INVALID_FILE_ATTRIBUTES) {
    DWORD causa = GetLastError();
    return causa == ERROR_FILE_NOT_FOUND || causa == ERROR_PATH_NOT_FOUND;
  }
  return sostituibile_attributi(attributi);
}

Creazione crea_esclusivo(const std::string& percorso, std::FILE*& file) {
  HANDLE h = CreateFileA(percorso.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    DWORD causa = GetLastError();
    return (causa == ERROR_FILE_EXISTS || causa == ERROR_ALREADY_EXISTS) ? Creazione::esiste_gia
                                                                         : Creazione::fallito;
  }
  // The handle goes to the C runtime, whose stream writes and closes it.
  int fd = _open_osfhandle(reinterpret_cast<intptr_t>(h), _O_WRONLY | _O_BINARY);
  if (fd < 0) {
    CloseHandle(h);
    DeleteFileA(percorso.c_str());
    return Creazione::fallito;
  }
  file = _fdopen(fd, "wb");
  if (file == nullptr) {
    _close(fd);
    DeleteFileA(percorso.c_str());
    return Creazione::fallito;
  }
  return Creazione::creato;
}

bool rinomina_sopra(const std::string& da, const std::string& a) {
  return MoveFileExA(da.c_str(), a.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
}

unsigned identita_processo() { return static_cast<unsigned>(GetCurrentProcessId()); }

}  // namespace os

}  // namespace file_sistema
