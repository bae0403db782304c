/*
 * Walks the text of a line or train description field by field and records the keyword fields with
 * their values, positions and the comments between them. read_keyword_lines gives the text to a
 * Walker, which looks for [generale] first; a line then passes its general section before the
 * body, while a train goes straight to the body. The group tables tell which fields are keywords
 * and how many values follow. A failed read or the end of the text ends the walk, and what was
 * gathered up to there is returned.
 */
#include "tools/keyword_lines.h"

#include <array>

#include "model/caratteri.h"
#include "reader/lettore_campi.h"
#include "reader/parole_linea.h"
#include "tools/source_text.h"

namespace {

// A keyword group: how a keyword field is recognised and what it reads.
struct Group {
  Keyword keyword;
  const char* name;
  bool (*matches)(std::string_view field);
  int numbers;  // the number fields it reads
  bool text;    // a text field after them
};

bool holds(std::string_view field, std::string_view word) { return contiene(field, word); }

// In the readers' order of testing.
const std::array<Group, 8> general_groups = {{
    {Keyword::lunghezza, "lunghezza percorso", gruppo_lunghezza, 1, false},
    {Keyword::progressiva_tre, "progressiva tre", gruppo_progressiva_tre, 3, false},
    {Keyword::progressiva_due, "progressiva due", gruppo_progressiva_due, 3, false},
    {Keyword::progressiva_uno, "progressiva uno", gruppo_progressiva_uno, 3, false},
    {Keyword::sfondo_uno, "sfondo uno", gruppo_sfondo_uno, 1, false},
    {Keyword::sfondo_due, "sfondo due", gruppo_sfondo_due, 1, false},
    {Keyword::sfondo_tre, "sfondo tre", gruppo_sfondo_tre, 1, false},
    {Keyword::ripetizione, "ripetizione segnali", gruppo_ripetizione, 2, false},
}};

// Recognition rests on the tests and not on the names, so indicatori_vmax is found by
// indicatori_v. A cartello reads one number and then a text, two values in all.
const std::array<Group, 5> body_groups = {{
    {Keyword::pendenza, "pendenza", [](std::string_view f) { return holds(f, "pendenza"); }, 2,
     false},
    {Keyword::curva, "curva", [](std::string_view f) { return holds(f, "curva"); }, 2, false},
    {Keyword::montagna, "montagna", [](std::string_view f) { return holds(f, "montagna"); }, 3,
     false},
    {Keyword::indicatori_v_max, "indicatori_vmax",
     [](std::string_view f) { return holds(f, "indicatori_v"); }, 9, false},
    {Keyword::cartello, "cartello_indicatore",
     [](std::string_view f) { return holds(f, "indicat") && holds(f, "cartello"); }, 1, true},
}};

// The counts must equal the number fields after the keyword: with one too few, the walk would go
// on to test a leftover value as a keyword. A stazione reads 16 numbers and a text, 17 values.
const std::array<Group, 10> train_groups = {{
    {Keyword::massa_frenata, "massa frenata",
     [](std::string_view f) { return holds(f, "frenata") && holds(f, "massa"); }, 1, false},
    {Keyword::vetture, "vetture", [](std::string_view f) { return holds(f, "vetture"); }, 1, false},
    {Keyword::velocita, "velocita", [](std::string_view f) { return holds(f, "velocit"); }, 2,
     false},
    {Keyword::aderenza, "aderenza", [](std::string_view f) { return holds(f, "aderenza"); }, 2,
     false},
    {Keyword::orologio, "orologio", [](std::string_view f) { return holds(f, "orologio"); }, 3,
     false},
    {Keyword::sabbia, "sabbia", [](std::string_view f) { return holds(f, "sabbia"); }, 1, false},
    {Keyword::segnale, "segnale", [](std::string_view f) { return holds(f, "segnale"); }, 11,
     false},
    {Keyword::rallentamento, "rallentamento",
     [](std::string_view f) { return holds(f, "rallentamento"); }, 6, false},
    {Keyword::abbattimento, "abbattimento",
     [](std::string_view f) { return holds(f, "abbattimento"); }, 2, false},
    {Keyword::stazione, "stazione", [](std::string_view f) { return holds(f, "stazione"); }, 16,
     true},
}};

class Walker {
 public:
  explicit Walker(std::string_view text) : source_(text), reader_(failed_) {
    reader_.apri_testo(std::string(text));
  }

  ReadDescription line() {
    if (!skip_to_general()) return std::move(read_);
    if (!general_section()) return std::move(read_);
    // The header that ended the general section is consumed already, so the body starts with the
    // field after it.
    body(body_groups.data(), body_groups.size(), 2, &e_commento);
    return std::move(read_);
  }

  ReadDescription train() {
    do {
      reader_.testo(field_);
      if (failed_ || reader_.fine()) return std::move(read_);
    } while (!contiene(field_, "[generale]"));
    // In a train a field that contains "-" counts as a comment, where a line asks e_commento.
    body(train_groups.data(), train_groups.size(), 2,
         [](std::string_view f) { return contiene(f, "-"); });
    return std::move(read_);
  }

 private:
  bool skip_to_general() {
    for (;;) {
      if (!reader_.fine()) reader_.testo(field_);
      if (reader_.fine()) return false;
      if (contiene(field_, "[generale]")) return true;
    }
  }

  // Up to ten comment fields in a row are skipped, with no end-of-file test
  // between them; the section ends at a header.
  bool general_section() {
    while (!reader_.fine()) {
      reader_.testo(field_);
      PosizioneCampo where = reader_.posizione();
      if (reader_.fine()) return false;
      // After ten comments the next field goes on to the keyword tests even if it is a comment
      // too. The position is renewed with each field, so it stays that of field_.
      for (int i = 0; i < 10 && e_commento(field_); ++i) {
        read_.comments.push_back({where, field_});
        reader_.testo(field_);
        where = reader_.posizione();
      }
      if (failed_) return false;
      // The loop does not stop at the first match. read_values leaves field_ alone, so a field
      // that matches two groups reads values for both, in table order, and is still there for the
      // header test.
      for (const Group& group : general_groups) {
        if (group.matches(field_) && !read_values(group, where)) return false;
      }
      if (e_intestazione(field_)) return true;
    }
    return false;
  }

  // Outside the general section two comment fields in a row are skipped.
  template <typename IsComment>
  void body(const Group* groups, size_t count, int comments, IsComment is_comment) {
    while (!reader_.fine()) {
      reader_.testo(field_);
      PosizioneCampo where = reader_.posizione();
      for (int i = 0; i < comments && !reader_.fine() && is_comment(field_); ++i) {
        read_.comments.push_back({where, field_});
        reader_.testo(field_);
        where = reader_.posizione();
      }
      // A field whose reading reaches the end of the text is not tested as a keyword.
      if (failed_ || reader_.fine()) return;
      for (size_t g = 0; g < count; ++g) {
        if (groups[g].matches(field_) && !read_values(groups[g], where)) return;
      }
    }
  }

  // Reads the group's values from the fields after the keyword. The line is added only once they
  // are all read; on a failure the incomplete line is left out and false ends the walk.
  bool read_values(const Group& group, PosizioneCampo where) {
    KeywordLine line{group.keyword, where, field_, {}};
    for (int n = 0; n < group.numbers; ++n) {
      int32_t number = 0;
      reader_.numero(number);
      if (failed_) return false;
      line.values.push_back({reader_.posizione(), written_number(reader_.posizione()), number});
    }
    if (group.text) {
      std::string text;
      reader_.testo(text);
      if (failed_) return false;
      PosizioneCampo at = reader_.posizione();
      auto source_line = source_.line(at.riga);
      // Columns count from 1, so column 20 is index 19; the size test keeps the access inside the
      // line.
      bool quoted = at.colonna >= 1 && static_cast<size_t>(at.colonna) <= source_line.size() &&
                    source_line[static_cast<size_t>(at.colonna - 1)] == '"';
      line.values.push_back({at, text, 0, quoted});
    }
    read_.lines.push_back(std::move(line));
    return true;
  }

  // The number as the source spells it, up to a comma, a tab or the end of the line: "12.50, 3"
  // from column 1 gives "12.50". A column past the line gives an empty text.
  std::string written_number(PosizioneCampo at) const {
    auto text = source_.line(at.riga);
    size_t start = static_cast<size_t>(at.colonna - 1);
    if (start >= text.size()) return {};
    size_t end = text.find_first_of(", \t", start);
    return std::string(text.substr(start, end == std::string_view::npos ? end : end - start));
  }

  SourceText source_;
  // reader_ is constructed with this flag and reports failures through it, so it has to be
  // declared first.
  bool failed_ = false;
  LettoreCampi reader_;
  std::string field_;
  ReadDescription read_;
};

}  // namespace

ReadDescription read_keyword_lines(std::string_view text, bool line) {
  Walker walker(text);
  return line ? walker.line() : walker.train();
}

std::string keyword_name(Keyword keyword) {
  for (const Group& g : general_groups) {
    if (g.keyword == keyword) return g.name;
  }
  for (const Group& g : body_groups) {
    if (g.keyword == keyword) return g.name;
  }
  for (const Group& g : train_groups) {
    if (g.keyword == keyword) return g.name;
  }
  return {};
}

// An English word for the keyword; one without a case here falls back to its name in the group
// tables, so vetture stays "vetture".
std::string keyword_thing(Keyword keyword) {
  switch (keyword) {
    case Keyword::pendenza:
      return "gradient";
    case Keyword::curva:
      return "curve";
    case Keyword::montagna:
      return "mountain stretch";
    case Keyword::indicatori_v_max:
      return "speed board";
    case Keyword::cartello:
      return "sign board";
    case Keyword::velocita:
      return "speed limit";
    case Keyword::aderenza:
      return "adhesion";
    case Keyword::segnale:
      return "signal";
    case Keyword::rallentamento:
      return "slowdown";
    case Keyword::abbattimento:
      return "abatement point";
    case Keyword::stazione:
      return "station";
    default:
      return keyword_name(keyword);
  }
}
