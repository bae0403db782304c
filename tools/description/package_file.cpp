/*
 * Reads a whole package into memory with an index over its bytes, and writes the carried files out
 * by cutting each one from those bytes.
 */
#include "tools/description/package_file.h"

#include "tools/system/failure.h"
#include "tools/system/file_io.h"
#include "tools/system/path_text.h"
#include "tools/system/text_encoding.h"

PackageFile read_package(const std::string& path) {
  PackageFile package;
  package.bytes = read_file(path);
  contenitore::Danno damage;
  if (!contenitore::leggi_indice(package.bytes, package.index, damage)) {
    throw ToolError(path + ": damaged package at offset " + std::to_string(damage.posizione) +
                    ": " + contenitore::testo_danno(damage.tipo));
  }
  return package;
}

void write_carried_files(const PackageFile& package, const std::string& folder) {
  for (const auto& file : package.index.file) {
    // inizio_contenuto counts from the start of the package, so bytes must stay as they were when
    // the index was read.
    write_file(joined_path(folder, disk_name(file.nome)),
               std::string_view(package.bytes).substr(file.inizio_contenuto, file.lunghezza));
  }
}
