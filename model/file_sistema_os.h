// What each system's face of the file primitives provides to the shared
// replacement logic of FileNuovo.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "model/stato_azzerato.h"

namespace file_sistema::os {

// True when nothing of that name exists, or a regular file that may be
// replaced: not a folder, not a link, not read-only.
bool sostituibile(const std::string& percorso);

enum class Creazione { creato, esiste_gia, fallito };
// Creates the file only if no entry of that name exists, open for writing.
Creazione crea_esclusivo(const std::string& percorso, std::FILE*& file);

// Writes all n bytes at byte posizione of the file, leaving its stream's
// position alone.
bool scrivi_a(std::FILE* file, uint64_t posizione, const void* dati, size_t n);

// Sets aside byte bytes for the file as its size, where the system can do
// it without writing them. False when it could not.
bool riserva(std::FILE* file, uint64_t byte);

// Forces the file's bytes to the disk. False when the system could not.
bool forza(std::FILE* file);

// Renames da over a, replacing a if it exists.
bool rinomina_sopra(const std::string& da, const std::string& a);

// Forces a's entry in its folder, just renamed, to the disk.
bool forza_cartella(const std::string& a);

// When this process holds the target's folder: deletes the regular files of
// the folder (not folders, not links) that are temporary files of its name.
void cancella_temporanei(const std::string& percorso);

}  // namespace file_sistema::os
