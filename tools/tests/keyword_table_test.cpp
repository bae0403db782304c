// The keyword table of the tools: the keyword tables and value lists of
// docs/guide.md, and keyword fields taken as the readers take them.
#include "tools/description/keyword_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tools/description/keyword_lines.h"

namespace {

// The rows of the guide's table under the header row given, the rule under
// it left out.
std::vector<std::string> guide_table_rows(const std::string& header) {
  // An unreadable guide gives a failure and an empty result instead of ending the test here,
  // because the ASSERT macros cannot be used in a function that returns a value.
  std::ifstream in(GUIDE_DOC_PATH);
  EXPECT_TRUE(in) << GUIDE_DOC_PATH;
  std::vector<std::string> rows;
  bool in_table = false;
  std::string line;
  while (std::getline(in, line)) {
    // The header must match the whole line, spacing included. Rows are then gathered until a line
    // that does not start with "|", and they are kept as raw text, so the tests that use them
    // compare the guide character by character.
    if (line == header) {
      in_table = true;
    } else if (!line.starts_with("|")) {
      in_table = false;
    } else if (in_table && !line.starts_with("|---")) {
      rows.push_back(line);
    }
  }
  return rows;
}

std::string trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  // A text of blanks alone has no first character to start from, and substr would throw on npos.
  // Otherwise "  a b " has its first character at 2 and its last at 4, which gives the 3
  // characters "a b".
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// There is at least one part, even for an empty text, so callers may read the first one without a
// check. Empty parts are kept: "a, b," gives "a", "b" and "".
std::vector<std::string> split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    const size_t at = text.find(separator, start);
    // At the last part `at` is npos, which as a length makes substr run to the end of the text.
    parts.push_back(trimmed(text.substr(start, at == std::string::npos ? at : at - start)));
    if (at == std::string::npos) return parts;
    start = at + 1;
  }
}

// The words between backquotes: "`lunghezza` and `percorso` (any case)".
std::set<std::string> quoted_words(const std::string& cell) {
  // A set, so neither the order of the words in the guide nor a word given twice matters when they
  // are compared with an entry.
  std::set<std::string> words;
  for (size_t open = cell.find('`'); open != std::string::npos; open = cell.find('`', open)) {
    const size_t close = cell.find('`', open + 1);
    if (close == std::string::npos) break;
    words.insert(cell.substr(open + 1, close - open - 1));
    // The search goes on after the closing backquote. Going on from the backquote itself would
    // pair it with the next opening one and take the " and " between two words for a word.
    open = close + 1;
  }
  return words;
}

// How many values a "values" cell names: "p, l", "L, metres", "start, end
// (metres)", "a number", "11 numbers", "16 numbers and a name".
size_t values_named(std::string cell) {
  // Remarks in parentheses go first, so that a comma inside them is not counted as a separator:
  // "start, end (metres)" is left as "start, end", which is 2 values.
  for (size_t open = cell.find('('); open != std::string::npos; open = cell.find('(')) {
    cell.erase(open, cell.find(')', open) - open + 1);
  }
  cell = trimmed(cell);
  if (std::isdigit(static_cast<unsigned char>(cell[0])) != 0) {
    // stoul reads the leading digits and stops at the blank: "11 numbers" gives 11, and "16
    // numbers and a name" gives 16 + 1 = 17.
    const size_t count = std::stoul(cell);
    return count + (cell.ends_with(" and a name") ? 1 : 0);
  }
  if (cell.starts_with("a ")) return 1;
  std::vector<std::string> parts = split(cell, ',');
  // In "L, metres" the second part is the unit of the first and not a value, so the cell counts as
  // 1.
  std::erase(parts, "metres");
  return parts.size();
}

// One keyword row of the guide, reduced to what can be checked against an entry: the section and
// the words find the entry, the number of values is then compared, and `line` is the row's place
// in the guide for the failure messages.
struct GuideRow {
  int line;
  Section section;
  std::set<std::string> words;
  size_t values;
};

// The rows of the guide's tables headed "keyword field holds", with the
// section their heading names.
std::vector<GuideRow> read_guide_rows(const std::string& path) {
  std::ifstream in(path);
  EXPECT_TRUE(in) << "cannot read " << path;
  std::vector<GuideRow> rows;
  // The section of the heading above, while it is one of the guide's
  // sections 2 and 3.
  Section section = Section::general;
  bool in_descriptions = false;
  bool in_table = false;
  std::string line;
  // Lines are counted from 1, as editors do, so that a message of the form path:line leads to the
  // row.
  for (int n = 1; std::getline(in, line); ++n) {
    // The blank after the two signs matters: a "### " heading does not match here, so a subsection
    // leaves the section and the flag as they are.
    if (line.starts_with("## ")) {
      // Section 2 starts as the general section and changes to the body at its "### The body"
      // heading; section 3 is the train's. Any other "## " heading clears the flag, so a table
      // under it is passed over even if its header is the same.
      in_descriptions = line.starts_with("## 2.") || line.starts_with("## 3.");
      section = line.starts_with("## 3.") ? Section::train : Section::general;
    }
    if (line.starts_with("### The body")) section = Section::body;
    if (!line.starts_with("|")) {
      in_table = false;
      continue;
    }
    // The outer bars are cut off before splitting, or each row would begin and end with an empty
    // cell. "| a | b | c |" gives the 3 cells a, b and c.
    const std::vector<std::string> cells = split(line.substr(1, line.size() - 2), '|');
    if (cells[0] == "keyword field holds") {
      in_table = in_descriptions;
      continue;
    }
    if (!in_table || cells[0].starts_with("---")) continue;
    // A row with a missing or an extra cell is reported and skipped, so the rows after it are
    // still checked and cells[1] is not read when it does not exist.
    if (cells.size() != 3) {
      ADD_FAILURE() << path << ":" << n << ": a keyword row needs 3 cells, has " << cells.size();
      continue;
    }
    rows.push_back({n, section, quoted_words(cells[0]), values_named(cells[1])});
  }
  return rows;
}

std::string section_name(Section section) {
  switch (section) {
    case Section::general:
      return "the line's general section";
    case Section::body:
      return "the line's body";
    case Section::train:
      return "the train description";
  }
  return "";
}

// The comparison runs both ways. Each row of the guide must find an entry with its section, words
// and number of values, and each entry must have been found by some row.
TEST(KeywordTable, AgreesWithTheKeywordTablesOfTheGuide) {
  const std::string path = GUIDE_DOC_PATH;
  const std::vector<GuideRow> rows = read_guide_rows(path);
  // Without this, a guide whose tables were no longer recognised would be reported as one missing
  // row for each entry instead of by its real cause.
  ASSERT_FALSE(rows.empty()) << path << " has no table headed \"keyword field holds\"";
  // The entries are told apart by address, and iterators from separate calls are compared below,
  // so keyword_table() must give the same table at each call.
  std::set<const KeywordEntry*> described;
  for (const GuideRow& row : rows) {
    // The words must be the same set and not merely overlap. A row that lacks a word of the entry,
    // or has one more, finds nothing and is reported as a row without an entry.
    const auto entry =
        std::find_if(keyword_table().begin(), keyword_table().end(), [&](const KeywordEntry& e) {
          return e.section == row.section &&
                 std::set<std::string>(e.words.begin(), e.words.end()) == row.words;
        });
    if (entry == keyword_table().end()) {
      ADD_FAILURE()
          << path << ":" << row.line << ": this keyword of " << section_name(row.section)
          << " has no entry with the same words in tools/description/keyword_table.cpp: add one, "
             "or mend the words of the row";
      continue;
    }
    described.insert(&*entry);
    EXPECT_EQ(entry->values.size(), row.values)
        << path << ":" << row.line << ": the guide gives `" << entry->canonical() << "` "
        << row.values << " values, tools/description/keyword_table.cpp " << entry->values.size()
        << ": mend the one that is wrong";
  }
  for (const KeywordEntry& entry : keyword_table()) {
    EXPECT_EQ(described.count(&entry), 1U)
        << "`" << entry.canonical() << "` (" << words_sentence(entry) << ") of "
        << section_name(entry.section) << " has no row in the keyword tables of " << path
        << ": add one, or drop the entry";
  }
}

// The guide's value lists, "    segnale, p, sx, s1, ...": the same names in the
// same order as the entry's values.
TEST(KeywordTable, ValueNamesAgreeWithTheListsOfTheGuide) {
  const std::string path = GUIDE_DOC_PATH;
  std::ifstream in(path);
  ASSERT_TRUE(in) << "cannot read " << path;
  std::set<std::string> listed;
  std::string line;
  for (int n = 1; std::getline(in, line); ++n) {
    // Lines indented by four blanks can also be examples with numbers. The checks below pick out
    // the value lists, and a line that fails them is passed over in silence.
    if (!line.starts_with("    ")) continue;
    const std::vector<std::string> fields = split(line, ',');
    const auto entry =
        std::find_if(keyword_table().begin(), keyword_table().end(),
                     [&](const KeywordEntry& e) { return e.canonical() == fields[0]; });
    // A value list has names where an example has figures, so each field after the keyword must
    // start with a lower-case letter. For a line with a single field there is nothing to test and
    // all_of is true, hence the separate check of the size.
    const bool names = std::all_of(fields.begin() + 1, fields.end(), [](const std::string& f) {
      return !f.empty() && std::islower(static_cast<unsigned char>(f[0])) != 0;
    });
    if (entry == keyword_table().end() || fields.size() < 2 || !names) continue;
    listed.insert(fields[0]);
    std::vector<std::string> table;
    for (const KeywordValue& value : entry->values) table.emplace_back(value.symbol);
    // Whole lists are compared, so a name that is missing, added or out of its place fails.
    EXPECT_EQ(std::vector<std::string>(fields.begin() + 1, fields.end()), table)
        << path << ":" << n << ": the values of `" << fields[0]
        << "` differ from tools/description/keyword_table.cpp: mend the one that is wrong";
  }
  // Since unrecognised lines are skipped, a list that was dropped or misspelt in its first field
  // would go unnoticed. These four keywords must therefore have been met; a list for another
  // keyword is checked if the guide has one.
  for (const char* keyword : {"stazione", "segnale", "rallentamento", "abbattimento"}) {
    EXPECT_EQ(listed.count(keyword), 1U) << path << " lists no values for `" << keyword << "`";
  }
}

// The fuzz dictionaries that give the descriptions' keywords give every one
// of them, so that the fuzz targets meet each keyword.
TEST(KeywordTable, TheFuzzDictionariesHoldEveryKeyword) {
  for (const char* name : {"compile.dict", "lettore_campi.dict"}) {
    const std::string path = std::string(FUZZ_DIR) + "/" + name;
    std::ifstream in(path);
    ASSERT_TRUE(in) << "cannot read " << path;
    std::set<std::string> quoted;
    std::string line;
    while (std::getline(in, line)) {
      // An entry is a line that is one quoted text from end to end. The size is checked so that a
      // line holding a single quote mark, which is both its first and its last character, is not
      // cut to a negative length.
      if (line.size() >= 2 && line.front() == '"' && line.back() == '"') {
        quoted.insert(line.substr(1, line.size() - 2));
      }
    }
    for (const KeywordEntry& entry : keyword_table()) {
      // One spelling of the keyword is enough: the dictionaries need not hold its variants.
      const bool listed =
          std::any_of(entry.spellings.begin(), entry.spellings.end(),
                      [&](std::string_view s) { return quoted.count(std::string(s)); });
      EXPECT_TRUE(listed) << path << " gives no spelling of `" << entry.canonical() << "`: add \""
                          << entry.canonical() << "\"";
    }
  }
}

// No spelling may be ambiguous: looked up in its own section, or in its description with case and
// section ignored, it must give its own entry and no second one. The same loop then checks the
// ranges of the entry's values.
TEST(KeywordTable, EverySpellingFindsItsEntryAlone) {
  for (const KeywordEntry& entry : keyword_table()) {
    ASSERT_FALSE(entry.spellings.empty());
    for (std::string_view spelling : entry.spellings) {
      SCOPED_TRACE(std::string(spelling));
      EXPECT_EQ(find_keywords(entry.section, spelling), std::vector<const KeywordEntry*>{&entry});
      EXPECT_EQ(find_keywords_any_case(entry.description, spelling),
                std::vector<const KeywordEntry*>{&entry});
    }
    for (const KeywordValue& value : entry.values) {
      EXPECT_FALSE(value.name.empty() || value.form.empty()) << entry.canonical();
      // Every value but a text has the range an author can mean by it.
      if (value.form.starts_with("a text")) continue;
      SCOPED_TRACE(std::string(entry.canonical()) + " " + std::string(value.symbol));
      // This has to be an ASSERT, since the lines below read both ends of the range.
      ASSERT_TRUE(value.min && value.max) << "a value without its range";
      EXPECT_LE(*value.min, *value.max);
      // A byte has 256 values, here those from byte_from to byte_from + 255, and the whole range
      // must lie among them. With byte_from at -128 it reaches 127, so a range of -80 to 80 fits;
      // with 0 it would not, as -80 is below the first value.
      if (value.byte_from) {
        EXPECT_LE(*value.byte_from, *value.min) << "the byte keeps what the value means";
        EXPECT_GE(*value.byte_from + 255, *value.max) << "the byte keeps what the value means";
      }
    }
  }
}

// The order of the entries is kept, so a test that compares the names also checks the order in
// which the keywords were found.
std::vector<std::string> canonicals(const std::vector<const KeywordEntry*>& entries) {
  std::vector<std::string> names;
  names.reserve(entries.size());
  for (const KeywordEntry* entry : entries) names.emplace_back(entry->canonical());
  return names;
}

TEST(KeywordTable, FieldsAreTakenAsTheReaderTakesThem) {
  struct Case {
    Section section;
    std::string field;
    std::vector<std::string> taken;     // by the reader
    std::vector<std::string> any_case;  // by the lookup that ignores case and section
    const char* why;
  };
  // The last two lists differ where a field holds a keyword's words but the reader passes it over,
  // because of a capital or because the keyword belongs to another section. Where both are empty
  // the field is no keyword for either lookup. An entry is named by its canonical spelling, so
  // "curvas4" is expected as "curvad2".
  const Case cases[] = {
      {Section::body, "curvas4", {"curvad2"}, {"curvad2"}, "a left curve of class 4"},
      {Section::body, "Curva destra 3", {"curvad2"}, {"curvad2"}, "any case in the body"},
      {Section::general,
       "LUNGHEZZA PERCORSO",
       {"lunghezza percorso"},
       {"lunghezza percorso"},
       "the length matches in any case"},
      {Section::general, "Sfondo uno", {}, {"sfondo uno"}, "capitals in the general section"},
      {Section::general,
       "progressiva chilometrica Uno",
       {},
       {"progressiva chilometrica uno"},
       "one capital is enough"},
      {Section::body, "sfondo uno", {}, {"sfondo uno"}, "a general keyword means nothing later"},
      {Section::general, "- sfondo uno", {}, {}, "a comment"},
      {Section::body, "cartello-indicatore", {}, {}, "a hyphen makes a comment"},
      {Section::body,
       "indicatori_vmax",
       {"indicatori_vmax"},
       {"indicatori_vmax"},
       "holds `indicat` but not `cartello`"},
      {Section::body, "[curve]", {}, {}, "a header"},
      {Section::train, "VELOCITA", {"velocita"}, {"velocita"}, "any case"},
      {Section::train, "velocit\xe0", {"velocita"}, {"velocita"}, "the accented spelling"},
      {Section::train, "[stazioni]", {}, {}, "the header does not hold `stazione`"},
      {Section::train, "[segnali]", {}, {}, "the header does not hold `segnale`"},
      {Section::train,
       "segnale di stazione",
       {"segnale", "stazione"},
       {"segnale", "stazione"},
       "two keywords, in the reader's order"},
      {Section::train, "- stazione di testa", {}, {}, "a comment"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field + ": " + c.why);
    EXPECT_EQ(canonicals(find_keywords(c.section, c.field)), c.taken);
    // The general section and the body both belong to the line description. The second lookup is
    // not told which of the two the field is in, which is how "sfondo uno" in the body is still
    // found by it.
    const Description description =
        c.section == Section::train ? Description::train : Description::line;
    EXPECT_EQ(canonicals(find_keywords_any_case(description, c.field)), c.any_case);
  }
}

TEST(KeywordTable, CurveNamesAndRepetitionCodesAreTakenAsTheReaderTakesThem) {
  struct Case {
    const char* field;
    bool left;
    int curve_class;
  };
  // The side follows a letter and not the sense of the word: in these cases a field with an "s" in
  // either case is a left curve, "curva destra 3" included, and one without is not. The class is a
  // digit from 1 to 6, so "curvad7" and "curvad" give 0. "curva 51" gives 1, neither 51 nor its
  // first digit 5.
  for (const Case& c :
       {Case{"curvas4", true, 4}, Case{"curvad2", false, 2}, Case{"curva destra 3", true, 3},
        Case{"CURVA S6", true, 6}, Case{"curva 51", false, 1}, Case{"curvad", false, 0},
        Case{"curvad7", false, 0}}) {
    SCOPED_TRACE(c.field);
    EXPECT_EQ(curve_name(c.field).left, c.left);
    EXPECT_EQ(curve_name(c.field).curve_class, c.curve_class);
  }
  // A 4 wins over a 9 even when the 9 comes first, and a field with neither gives 0.
  EXPECT_EQ(repetition_codes("ripetizione segnali 4 codici"), 4);
  EXPECT_EQ(repetition_codes("ripetizione segnali 9 o 4"), 4);
  EXPECT_EQ(repetition_codes("ripetizione segnali 9"), 9);
  EXPECT_EQ(repetition_codes("ripetizione segnali"), 0);
}

// The reader's keywords name the table's rows by their order.
TEST(KeywordTable, RowsComeInTheOrderOfTheKeywords) {
  // The list must follow the enumerators of Keyword one by one, because the value of an enumerator
  // is used below as the index of its row. A keyword added in the middle moves every row after it.
  const std::pair<Keyword, std::string_view> cases[] = {
      {Keyword::lunghezza, "lunghezza percorso"},
      {Keyword::progressiva_tre, "progressiva chilometrica tre"},
      {Keyword::progressiva_due, "progressiva chilometrica due"},
      {Keyword::progressiva_uno, "progressiva chilometrica uno"},
      {Keyword::sfondo_uno, "sfondo uno"},
      {Keyword::sfondo_due, "sfondo due"},
      {Keyword::sfondo_tre, "sfondo tre"},
      {Keyword::ripetizione, "ripetizione segnali 4 codici"},
      {Keyword::pendenza, "pendenza"},
      {Keyword::curva, "curvad2"},
      {Keyword::montagna, "montagna"},
      {Keyword::indicatori_v_max, "indicatori_vmax"},
      {Keyword::cartello, "cartello_indicatore"},
      {Keyword::massa_frenata, "percentuale massa frenata"},
      {Keyword::vetture, "numero vetture"},
      {Keyword::velocita, "velocita"},
      {Keyword::aderenza, "aderenza"},
      {Keyword::orologio, "orologio"},
      {Keyword::sabbia, "sabbia"},
      {Keyword::segnale, "segnale"},
      {Keyword::rallentamento, "rallentamento"},
      {Keyword::abbattimento, "abbattimento"},
      {Keyword::stazione, "stazione"},
  };
  // The sizes are compared first, so that no index below runs past the end of the table and a row
  // added to the table without a line here is noticed.
  ASSERT_EQ(keyword_table().size(), std::size(cases));
  for (const auto& [keyword, spelling] : cases) {
    EXPECT_EQ(keyword_table()[static_cast<size_t>(keyword)].canonical(), spelling) << spelling;
  }
}

TEST(KeywordTable, SentencesForAuthors) {
  auto entry = [](Section section, std::string_view field) {
    // at() throws when the field holds no keyword, so a wrong field fails the test instead of
    // giving a reference to nothing.
    return find_keywords(section, field).at(0);
  };
  // The exact wording is the point here: "value" in the singular for one, and a unit shared by
  // both values said once at the end, while `pendenza` names the unit of each.
  EXPECT_EQ(values_sentence(*entry(Section::body, "curvas4")),
            "2 values: a position and a length in metres");
  EXPECT_EQ(values_sentence(*entry(Section::body, "pendenza")),
            "2 values: a position in metres and a gradient per mille");
  EXPECT_EQ(values_sentence(*entry(Section::general, "lunghezza percorso")),
            "1 value: a line length in metres");
  EXPECT_EQ(values_sentence(*entry(Section::train, "orologio")),
            "3 values: hours, minutes and seconds");
  // These two show the two endings, one for a keyword taken in any case and one for a keyword that
  // must be in lower case.
  EXPECT_EQ(words_sentence(*entry(Section::general, "lunghezza percorso")),
            "holds `lunghezza` and `percorso`, any case");
  EXPECT_EQ(words_sentence(*entry(Section::general, "sfondo due")),
            "holds `sfondo` and `due`, in lower case");
}

}  // namespace

namespace {

std::string with_thousands(int64_t n) {
  const std::string digits = std::to_string(n < 0 ? -n : n);
  std::string text = n < 0 ? "-" : "";
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes before a digit when the digits left, itself included, are a multiple of three.
    // In 99000 that is at i = 2, with 3 left, which gives "99,000". The test on i keeps 500 from
    // becoming ",500".
    if (i > 0 && (digits.size() - i) % 3 == 0) text += ',';
    text += digits[i];
  }
  return text;
}

// The guide's row of one value: "| `pendenza` | g, gradient | -80 to 80 per mille |".
std::string range_row(const KeywordEntry& entry, const KeywordValue& value) {
  // Both ends of the range are read without a check, so the caller must pass a value that has
  // them.
  std::string row = "| `";
  row.append(entry.canonical()).append("` | ").append(value.symbol).append(", ");
  row.append(value.name).append(" | ").append(with_thousands(*value.min)).append(" to ");
  row.append(with_thousands(*value.max));
  // A percent sign is joined to the figure and any other unit is set off by a blank: "100%" but
  // "80 per mille". Without a unit the cell ends at the figure.
  if (!value.unit.empty()) row.append(value.unit == "%" ? "" : " ").append(value.unit);
  return row.append(" |");
}

}  // namespace

// The guide's table of ranges holds one row for every value of every keyword
// but a text, as the keyword table gives it, and no other.
TEST(KeywordTable, TheGuidesRangesAreTheTables) {
  std::vector<std::string> expected;
  for (const KeywordEntry& entry : keyword_table()) {
    for (const KeywordValue& value : entry.values) {
      // The ends are tested because range_row reads them. A value that lacks its range is left out
      // here without a word; EverySpellingFindsItsEntryAlone is the test that reports it.
      if (!value.form.starts_with("a text") && value.min && value.max) {
        expected.push_back(range_row(entry, value));
      }
    }
  }
  const std::vector<std::string> rows = guide_table_rows("| keyword | value | range |");
  // The rows are joined for the failure message, so the right table can be copied from it into the
  // guide.
  std::string table;
  for (const std::string& row : expected) table += row + "\n";
  // The order counts as well: the rows must follow the entries of the table, and within an entry
  // its values.
  EXPECT_EQ(rows, expected) << "the guide's table of ranges should read:\n" << table;
}

namespace {

// The guide's row of one keyword's spacing: "| `segnale` | 200 m | each ... |".
std::string spacing_row(const KeywordEntry& entry) {
  // The cell takes one of three forms: "none" when no distance is set, "200 m" for a distance
  // alone, and "1,000 m apart, 200 m long" when a length goes with it. A length is written only
  // beside a distance.
  std::string figure = "none";
  if (entry.fewest_metres_apart > 0) {
    figure = with_thousands(entry.fewest_metres_apart) + " m";
    if (entry.fewest_metres_long > 0) {
      figure += " apart, " + with_thousands(entry.fewest_metres_long) + " m long";
    }
  }
  std::string row = "| `";
  row.append(entry.canonical()).append("` | ").append(figure).append(" | ");
  return row.append(entry.spacing_reason).append(" |");
}

}  // namespace

// Every keyword that places a thing at a position has the fewest metres a
// railway leaves between two of them, or says why none applies; a keyword
// that places nothing has neither. A length's figure goes with a thing that
// has a length. The guide's table of spacings is the keyword table's.
TEST(KeywordTable, EveryThingPlacedHasItsSpacingOrSaysWhyNone) {
  std::vector<std::string> expected;
  for (const KeywordEntry& entry : keyword_table()) {
    SCOPED_TRACE(std::string(entry.canonical()));
    // A keyword without a position must have no figures and no reason, and it gets no row, so a
    // row for it in the guide would fail the comparison at the end.
    if (entry.positions == 0) {
      EXPECT_EQ(entry.fewest_metres_apart, 0);
      EXPECT_EQ(entry.fewest_metres_long, 0);
      EXPECT_TRUE(entry.spacing_reason.empty());
      continue;
    }
    EXPECT_FALSE(entry.spacing_reason.empty()) << "a figure, or why none applies";
    // Zero is allowed and stands for no figure; spacing_row writes it as "none", and the reason
    // checked above then says why.
    EXPECT_GE(entry.fewest_metres_apart, 0);
    if (entry.fewest_metres_long > 0) {
      // length_value is an index into the entry's values. It has to be above 0 when a fewest
      // length is given, so the first value cannot serve as the length.
      EXPECT_GT(entry.length_value, 0u);
      // Below the length's own range, the range's warning tells it.
      EXPECT_GT(entry.fewest_metres_long, *entry.values[entry.length_value].min);
    }
    expected.push_back(spacing_row(entry));
  }
  const std::vector<std::string> rows = guide_table_rows("| keyword | fewest metres apart | why |");
  std::string table;
  for (const std::string& row : expected) table += row + "\n";
  // As with the ranges, the text must match exactly, reasons included, and the rows must come in
  // the order of the keyword table.
  EXPECT_EQ(rows, expected) << "the guide's table of spacings should read:\n" << table;
}
