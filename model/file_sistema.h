// File primitives of the package program: every file lives in one folder and
// is addressed as that folder, a separator and a plain name.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace file_sistema {

// The name on this system's disk of a file name of the package (Windows-1252):
// on Windows the same bytes, which its 8-bit file functions take in that code
// page; on Linux, whose names are UTF-8 text, its UTF-8 form, the name that
// Windows shows for it.
std::string nome_su_disco(std::string_view nome);

// The folder joined with a plain file name of the package ("\" on Windows,
// "/" elsewhere), the name as nome_su_disco gives it.
std::string unisci(std::string_view cartella, std::string_view nome);

// The longest path, in characters, that the system's file functions take: a
// Windows path fits MAX_PATH (260) with its terminating zero, a Linux one
// PATH_MAX (4,096).
#ifdef _WIN32
constexpr size_t percorso_massimo = 259;
#else
constexpr size_t percorso_massimo = 4095;
#endif
// What a temporary file's name adds to its target's at most: ".~" and two
// digits.
constexpr size_t coda_temporanea = 4;
// The longest file name the system takes: 255 characters on Windows, 255
// bytes on Linux (NAME_MAX), where a name of the package takes up to three
// bytes a character in its UTF-8 form.
constexpr size_t nome_massimo = 255;

// True when a directory entry of that name exists (a file or a folder).
bool esiste(const std::string& percorso);

// Deletes a file. False when it could not be deleted.
bool cancella(const std::string& percorso);

// Reads a whole regular file. False when it does not exist, is not a regular
// file or cannot be read.
bool leggi_tutto(const std::string& percorso, std::string& contenuto);

// Waits until no other run of a package or a tool holds the folder, then
// holds it until lascia_cartella() or the end of the process, however the
// process ends: the system lets go of it then. A folder that can be written
// but not listed is held through a lock file in it, removed when the hold
// ends (one left by a killed run is taken over by the next). False when no
// hold can be had: the caller then writes nothing there.
//
// While the folder is held, no other run can be writing in it, so every
// temporary file of a name that FileNuovo is about to write is what a run
// ended before its time left: apri() deletes them first.
bool tieni_cartella(const std::string& cartella);
void lascia_cartella();

// True when voce is the name of a temporary file for nome: nome, ".~" and
// digits, or nome, ".~", digits, "." and digits.
bool nome_temporaneo_di(std::string_view voce, std::string_view nome);

// With si, FileNuovo::conferma() no longer forces the files to the disk, for
// a work folder that is thrown away when the process ends; without, it does
// again (from the start).
void scritture_provvisorie(bool si);

// Drops the temporary file of every FileNuovo still open, for an error stop
// that ends the process at once.
void abbandona_aperti();

// A file being replaced: the bytes go to a new temporary file in the same
// folder, named the target, ".~" and a number, which conferma() forces to the
// disk and renames over the target. A crash, a power cut or a failure never
// leaves a torn target, and a target that is read-only or not a regular file
// is refused. Dropping it without conferma() removes the temporary file.
class FileNuovo {
 public:
  FileNuovo() = default;
  ~FileNuovo();
  FileNuovo(const FileNuovo&) = delete;
  FileNuovo& operator=(const FileNuovo&) = delete;

  // False when the target cannot be replaced or the temporary file cannot be
  // created.
  bool apri(const std::string& percorso);
  bool scrivi(const void* dati, size_t n);
  // Writes n bytes at byte posizione of the file, wherever the last write
  // ended; the bytes between stay zero until written. Only for a file
  // written this way throughout. False once any write has failed.
  bool scrivi_a(uint64_t posizione, const void* dati, size_t n);
  // Asks the system to set aside byte bytes for the file at once, as its
  // size, where it can: a file written at its places in any order then
  // takes less work to fill. Nothing is lost when it cannot. (Set aside, the
  // blocks take away the file system's own flush of a file renamed over
  // another: conferma() forcing the bytes to the disk makes up for it.)
  void riserva(uint64_t byte);
  // Forces the bytes to the disk, closes, renames over the target and forces
  // the folder's entry to the disk. False on any failure: the target is as
  // it was, or, when only the folder could not be forced, holds the new
  // bytes.
  bool conferma();
  // Drops the temporary file; the target stays as it was.
  void abbandona();
  // The temporary file's path while there is one, otherwise empty.
  const std::string& temporaneo() const { return temporaneo_; }

 private:
  friend void abbandona_aperti();
  void entra();
  void esci();

  std::FILE* file_ = nullptr;
  // The open ones form a list, for abbandona_aperti().
  FileNuovo* precedente_ = nullptr;
  FileNuovo* seguente_ = nullptr;
  std::string destinazione_;
  std::string temporaneo_;
  bool scrittura_fallita_ = false;
};

}  // namespace file_sistema
