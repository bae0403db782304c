/*
 * Sorts a file by its first bytes, then by the end of its name, then by words near its start, and
 * words the refusal for a file that cannot be dumped. The order matters: a program longer than the
 * package program's space is a package whatever its name, and a name that ends as a description's
 * does settles the kind without a look at the contents.
 */
#include "tools/description/input_kind.h"

#include "app/contenitore.h"
#include "model/caratteri.h"
#include "model/form1.h"

namespace {

bool holds(std::string_view text, std::string_view words) {
  return text.find(words) != std::string_view::npos;
}

}  // namespace

InputKind input_kind(const std::string& name, std::string_view bytes) {
  constexpr std::string_view elf = "\177ELF";  // byte 0x7F, then "ELF"
  const bool program = bytes.starts_with("MZ") || bytes.starts_with(elf);
  // Cut short after the program's space, it is a damaged package, told as such.
  if (program && bytes.size() > contenitore::inizio_percorso) return InputKind::package;
  const std::string lower = in_minuscolo(name);
  if (lower.ends_with(fine_nome_linea)) return InputKind::line_description;
  if (lower.ends_with(fine_nome_treno)) return InputKind::train_description;
  // A description under another name: only the keywords that open its
  // general section tell which.
  const std::string text = in_minuscolo(bytes.substr(0, 4096));
  // Only the first 4,096 bytes are in text, so a general section that starts further on gives
  // other. The line's length is tested first: a text that holds both sets of words is a line
  // description.
  if (holds(text, "[generale]")) {
    if (holds(text, "lunghezza percorso")) return InputKind::line_description;
    if (holds(text, "numero vetture") || holds(text, "[stazioni]")) {
      return InputKind::train_description;
    }
  }
  return InputKind::other;
}

std::string not_dumpable(const std::string& path, InputKind kind) {
  const std::string compile_it =
      ", not a compiled file or a package: run \"scenario check\" or \"scenario compile\" on its "
      "folder, then dump the compiled files";
  switch (kind) {
    case InputKind::line_description:
      return path + ": this is a line description" + compile_it;
    case InputKind::train_description:
      return path + ": this is a train description" + compile_it;
    default:
      return path +
             ": this is not a compiled file or a package (dump reads ROUTE_linea.dat, "
             "ROUTE_TRAIN.sim and ROUTE_TRAIN.dat as \"scenario compile\" writes them, and the "
             "packages that \"scenario pack\" writes)";
  }
}
