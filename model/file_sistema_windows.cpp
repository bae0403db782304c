// Windows face of the file primitives. Names are 8-bit text, so every call is
// the ANSI one.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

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

// The mutex that holds the folder for this process; none when null.
HANDLE cartella_tenuta ZEROED_STATE = nullptr;

}  // namespace

bool tieni_cartella(const std::string& cartella) {
  lascia_cartella();
  // One folder, one name, whatever the case of its letters and whatever the
  // code page of the program that holds it (a tool speaks UTF-8, a package
  // the system's ANSI code page): the path in wide characters, as the system
  // names the folder, in upper case as it compares names, hashed into a name
  // that a mutex can take.
  const int lunghezza = static_cast<int>(cartella.size());
  const int larghi = MultiByteToWideChar(CP_ACP, 0, cartella.data(), lunghezza, nullptr, 0);
  if (larghi <= 0 && lunghezza > 0) return false;
  std::wstring largo(static_cast<size_t>(larghi), L'\0');
  MultiByteToWideChar(CP_ACP, 0, cartella.data(), lunghezza, largo.data(), larghi);
  CharUpperBuffW(largo.data(), static_cast<DWORD>(larghi));
  uint64_t impronta = 14695981039346656037ull;
  for (wchar_t c : largo) {
    if (c == L'/') c = L'\\';
    impronta = (impronta ^ static_cast<uint16_t>(c)) * 1099511628211ull;
  }
  char nome[] = "Local\\pacchetto-0000000000000000";
  for (int i = 0; i < 16; ++i) {
    nome[sizeof nome - 2 - i] = "0123456789abcdef"[(impronta >> (4 * i)) & 0xF];
  }
  // The system releases a mutex whose owner has ended; the next waiter gets
  // it then, as abandoned.
  HANDLE mutex = CreateMutexA(nullptr, FALSE, nome);
  if (mutex == nullptr) return false;
  const DWORD esito = WaitForSingleObject(mutex, INFINITE);
  if (esito != WAIT_OBJECT_0 && esito != WAIT_ABANDONED) {
    CloseHandle(mutex);
    return false;
  }
  cartella_tenuta = mutex;
  return true;
}

void lascia_cartella() {
  if (cartella_tenuta == nullptr) return;
  ReleaseMutex(cartella_tenuta);
  CloseHandle(cartella_tenuta);
  cartella_tenuta = nullptr;
}

std::string nome_su_disco(std::string_view nome) { return std::string(nome); }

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
  LARGE_INTEGER dimensione;
  bool ok = GetFileType(file) == FILE_TYPE_DISK && GetFileSizeEx(file, &dimensione) != 0;
  // The size asks for one read of the whole file and one more that finds its
  // end; a file that has grown meanwhile is read to its end all the same.
  size_t letti = 0;
  contenuto.resize(ok ? static_cast<size_t>(dimensione.QuadPart) + 1 : 0);
  while (ok) {
    if (letti == contenuto.size()) contenuto.resize(2 * contenuto.size() + 65536);
    const size_t resto = contenuto.size() - letti;
    const DWORD chiesti = resto < 0x40000000 ? static_cast<DWORD>(resto) : 0x40000000;
    DWORD n = 0;
    ok = ReadFile(file, contenuto.data() + letti, chiesti, &n, nullptr) != 0;
    if (!ok || n == 0) break;
    letti += n;
  }
  contenuto.resize(letti);
  CloseHandle(file);
  return ok;
}

namespace os {

void cancella_temporanei(const std::string& percorso) {
  // An 8-bit path is at most MAX_PATH long, and so is the name of an entry.
  char voce_trovata[2 * MAX_PATH + 4];
  const size_t separatore = percorso.find_last_of('\\');
  if (cartella_tenuta == nullptr || separatore == std::string::npos ||
      percorso.size() >= MAX_PATH) {
    return;
  }
  std::memcpy(voce_trovata, percorso.data(), percorso.size());
  std::memcpy(voce_trovata + percorso.size(), ".~*", 4);
  WIN32_FIND_DATAA voce;
  HANDLE ricerca = FindFirstFileA(voce_trovata, &voce);
  if (ricerca == INVALID_HANDLE_VALUE) return;
  do {
    if ((voce.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) == 0 &&
        nome_temporaneo_di(voce.cFileName, std::string_view(percorso).substr(separatore + 1))) {
      std::strcpy(voce_trovata + separatore + 1, voce.cFileName);
      DeleteFileA(voce_trovata);
    }
  } while (FindNextFileA(ricerca, &voce) != 0);
  FindClose(ricerca);
}

bool sostituibile(const std::string& percorso) {
  DWORD attributi = GetFileAttributesA(percorso.c_str());
  if (attributi == INVALID_FILE_ATTRIBUTES) {
    DWORD causa = GetLastError();
    return causa == ERROR_FILE_NOT_FOUND || causa == ERROR_PATH_NOT_FOUND;
  }
  return sostituibile_attributi(attributi);
}

Creazione crea_esclusivo(const std::string& percorso, std::FILE*& file) {
  // Shared for deletion only: a tool ending on Ctrl-C deletes its temporary
  // file while the write is still under way.
  HANDLE h = CreateFileA(percorso.c_str(), GENERIC_WRITE, FILE_SHARE_DELETE, nullptr, CREATE_NEW,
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

bool scrivi_a(std::FILE* file, uint64_t posizione, const void* dati, size_t n) {
  HANDLE h = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
  if (h == INVALID_HANDLE_VALUE) return false;
  const char* p = static_cast<const char*>(dati);
  while (n > 0) {
    // The position goes with each write; the handle is not an overlapped one,
    // so the write ends before WriteFile returns.
    OVERLAPPED dove = {};
    dove.Offset = static_cast<DWORD>(posizione);
    dove.OffsetHigh = static_cast<DWORD>(posizione >> 32);
    const DWORD blocco = n < 0x40000000 ? static_cast<DWORD>(n) : 0x40000000;
    DWORD scritti = 0;
    if (WriteFile(h, p, blocco, &scritti, &dove) == 0 || scritti == 0) return false;
    p += scritti;
    n -= scritti;
    posizione += scritti;
  }
  return true;
}

// The file grows as it is written.
bool riserva(std::FILE*, uint64_t) { return false; }

bool forza(std::FILE* file) {
  HANDLE h = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
  return h != INVALID_HANDLE_VALUE && FlushFileBuffers(h) != 0;
}

// The rename returns once the folder's entry is on the disk.
bool rinomina_sopra(const std::string& da, const std::string& a) {
  return MoveFileExA(da.c_str(), a.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) !=
         0;
}

bool forza_cartella(const std::string&) { return true; }

}  // namespace os

}  // namespace file_sistema
