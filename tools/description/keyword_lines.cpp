/*
 * Walks a description field by field and gathers its keyword lines, its comments and the header
 * that closes the general section, then compares such a walk with the keywords the readers
 * reported. The steps of a Walker share one field buffer and one failure flag: each step reads on
 * from where the last one stopped, and read_values moves past a keyword's values, so the steps
 * must run in the order of the text.
 */
#include "tools/description/keyword_lines.h"

#include "model/caratteri.h"
#include "reader/lettore_campi.h"
#include "reader/parole_linea.h"
#include "tools/system/source_text.h"

namespace {

bool is_text(const KeywordValue& value) { return value.form.starts_with("a text"); }

// Serves one walk: line() and train() move the result out when they return, so a second call would
// start from an emptied result and a reader that has already advanced.
class Walker {
 public:
  explicit Walker(std::string_view text) : source_(text), reader_(failed_) {
    reader_.apri_testo(std::string(text));
  }

  ReadDescription line() {
    if (!skip_to_general()) return std::move(read_);
    if (!general_section()) return std::move(read_);
    body(Section::body, &e_commento);
    return std::move(read_);
  }

  ReadDescription train() {
    do {
      reader_.testo(field_);
      if (failed_ || reader_.fine()) return std::move(read_);
    } while (!contiene(field_, "[generale]"));
    body(Section::train, [](std::string_view f) { return contiene(f, "-"); });
    return std::move(read_);
  }

 private:
  bool skip_to_general() {
    for (;;) {
      if (!reader_.fine()) reader_.testo(field_);
      // The end is tested before the header: a header after which the reader is at its end counts
      // as none found.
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
      for (int i = 0; i < 10 && e_commento(field_); ++i) {
        read_.comments.push_back({where, field_});
        reader_.testo(field_);
        where = reader_.posizione();
      }
      if (failed_) return false;
      // A comment left over after ten skipped ones reaches this search too, so the search must not
      // reject comments. A field that holds several keywords reads the values of each, in table
      // order, one set after another.
      for (const KeywordEntry* entry : find_keywords_in_any_field(Section::general, field_)) {
        if (!read_values(*entry, where)) return false;
      }
      // Comes after the keywords, so a header field that also holds one has its values read first;
      // field_ still holds the header, as read_values leaves it alone.
      if (e_intestazione(field_)) {
        read_.general_end = where;
        read_.general_end_field = field_;
        return true;
      }
    }
    return false;
  }

  // Outside the general section two comment fields in a row are skipped.
  template <typename IsComment>
  void body(Section section, IsComment is_comment) {
    while (!reader_.fine()) {
      reader_.testo(field_);
      PosizioneCampo where = reader_.posizione();
      for (int i = 0; i < 2 && !reader_.fine() && is_comment(field_); ++i) {
        read_.comments.push_back({where, field_});
        reader_.testo(field_);
        where = reader_.posizione();
      }
      if (failed_ || reader_.fine()) return;
      for (const KeywordEntry* entry : find_keywords_in_any_field(section, field_)) {
        if (!read_values(*entry, where)) return;
      }
    }
  }

  // Takes the entry's numbers in order, then its text if the last value is one: a stazione line
  // takes 16 numbers and a name. A field that cannot be read drops the whole line and ends the
  // walk. The loop stops at the first text, so a text may stand only at the end of an entry's
  // values.
  bool read_values(const KeywordEntry& entry, PosizioneCampo where) {
    KeywordLine line{entry.keyword, &entry, where, field_, {}};
    for (const KeywordValue& value : entry.values) {
      if (is_text(value)) break;
      int32_t number = 0;
      reader_.numero(number);
      if (failed_) return false;
      line.values.push_back({reader_.posizione(), written_number(reader_.posizione()), number});
    }
    if (is_text(entry.values.back())) {
      std::string text;
      reader_.testo(text);
      if (failed_) return false;
      PosizioneCampo at = reader_.posizione();
      auto source_line = source_.line(at.riga);
      bool quoted = at.colonna >= 1 && static_cast<size_t>(at.colonna) <= source_line.size() &&
                    source_line[static_cast<size_t>(at.colonna - 1)] == '"';
      line.values.push_back({at, text, 0, quoted});
    }
    read_.lines.push_back(std::move(line));
    return true;
  }

  std::string written_number(PosizioneCampo at) const {
    auto text = source_.line(at.riga);
    size_t start = static_cast<size_t>(at.colonna - 1);
    // Column 0 wraps round to the largest size_t here and so gives an empty text as well.
    if (start >= text.size()) return {};
    size_t end = text.find_first_of(", \t", start);
    return std::string(text.substr(start, end == std::string_view::npos ? end : end - start));
  }

  SourceText source_;
  // Stands before reader_ so that it is set to false before the reader is built on it.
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

std::string keyword_lines_mismatch(const ReadDescription& read,
                                   const std::vector<ReadKeyword>& told, Sorgente source,
                                   bool complete) {
  auto at = [](PosizioneCampo where) {
    return std::to_string(where.riga) + ":" + std::to_string(where.colonna);
  };
  size_t n = 0;
  bool past_the_lines = false;
  for (const ReadKeyword& k : told) {
    if (k.source != source) continue;
    // The readers tell of a keyword before they read its values: one whose
    // values they could not read ends their reading, and is no line.
    if (n == read.lines.size() && !complete && !past_the_lines) {
      past_the_lines = true;
      continue;
    }
    if (n == read.lines.size()) {
      return "the readers read " + keyword_name(k.keyword) + " at " + at(k.where) +
             " after the last keyword line found";
    }
    const KeywordLine& line = read.lines[n++];
    if (line.keyword != k.keyword || line.where.riga != k.where.riga ||
        line.where.colonna != k.where.colonna) {
      return "keyword line " + std::to_string(n) + " was found as " + keyword_name(line.keyword) +
             " at " + at(line.where) + ", the readers read " + keyword_name(k.keyword) + " at " +
             at(k.where);
    }
  }
  // Without complete, lines found past the last reported keyword are accepted, since the walk may
  // go further than the readers.
  if (complete && n < read.lines.size()) {
    return "the keyword line " + keyword_name(read.lines[n].keyword) + " at " +
           at(read.lines[n].where) + " was found, the readers read no keyword there";
  }
  return {};
}

std::string keyword_name(Keyword keyword) {
  return std::string(keyword_entry(keyword).canonical());
}

std::string keyword_thing(Keyword keyword) {
  return std::string(keyword_entry(keyword).thing_name());
}
