// Writes the extension's two grammars into a folder:
//   keyword_grammar FOLDER
#include <cstdio>
#include <fstream>
#include <string>

#include "tools/grammar/keyword_grammar.h"

// Returns 2 for wrong usage and 1 at the first file that fails, when the line grammar may already
// be written.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: keyword_grammar FOLDER\n");
    return 2;
  }
  for (Description d : {Description::line, Description::train}) {
    const std::string path = std::string(argv[1]) + "/" + grammar_file_name(d);
    // Binary mode keeps line ends the same on Windows.
    std::ofstream out(path, std::ios::binary);
    out << keyword_grammar(d);
    // A failed opening shows here too, as the stream stays failed.
    if (!out.flush()) {
      std::fprintf(stderr, "keyword_grammar: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
