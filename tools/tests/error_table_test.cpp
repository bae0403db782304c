// The error table of the tools: one row for every number the package program
// can show, and the same words as the "## The numbers" table of
// docs/errors.md.
#include "tools/check/error_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

// True for the enumerators of Errore. The switch has no default, so the
// build (-Wswitch, warnings as errors) fails until a new enumerator is
// named here as well.
bool is_enumerator(Errore code) {
  switch (code) {
    case Errore::lunghezza_fuori_limiti:
    case Errore::progressiva_non_multipla:
    case Errore::inizio_ripetizione_non_multiplo:
    case Errore::fine_ripetizione_non_multipla:
    case Errore::ripetizione_senza_codici:
    case Errore::cartello_su_cella_occupata:
    case Errore::abbattimento_su_cella_occupata:
    case Errore::stazione_non_multipla:
    case Errore::zona_stazione_non_multipla:
    case Errore::troppe_stazioni:
    case Errore::nessuna_cella_davanti_al_segnale:
    case Errore::nessuna_cella_prima_del_rallentamento:
    case Errore::nessuna_cella_nel_rallentamento:
    case Errore::oltre_i_tratti:
    case Errore::segnale_su_cella_occupata:
    case Errore::avviso_su_cella_occupata:
    case Errore::inizio_rallentamento_su_cella_occupata:
    case Errore::fine_rallentamento_su_cella_occupata:
    case Errore::preavviso_su_cella_occupata:
    case Errore::indicatore_vmax_su_cella_occupata:
    case Errore::zona_troppo_vicina:
    case Errore::zona_vicina_all_inizio:
    case Errore::descrizione_illeggibile:
    case Errore::troppi_cartelli:
    case Errore::troppe_montagne:
    case Errore::linea_assente:
    case Errore::generale_assente:
    case Errore::curva_non_posabile:
    case Errore::lunghezza_assente:
    case Errore::contrassegno_occupato:
    case Errore::codice_gara_occupato:
    case Errore::pacchetto_danneggiato:
    case Errore::scrittura_fallita:
    case Errore::memoria_esaurita:
    case Errore::percorso_troppo_lungo:
    case Errore::cartella_non_tenuta:
      return true;
  }
  // Reached by numbers cast to Errore that no enumerator has, as in the search of the next test.
  return false;
}

// Well above every number the package program shows.
constexpr int numbers_searched = 100000;

// Checks both directions: a row must belong to an enumerator, and an enumerator must have a row.
// The rows are counted first, so that a number listed twice is reported by itself.
TEST(ErrorTable, EveryEnumeratorHasOneRowAndNoNumberTwoRows) {
  std::map<int, int> rows_of;
  for (const ErrorRow& row : error_table()) {
    EXPECT_TRUE(is_enumerator(row.code))
        << "the error table has a row for " << row.number() << ", which Errore does not name";
    ++rows_of[row.number()];
  }
  for (const auto& [number, rows] : rows_of) {
    EXPECT_EQ(rows, 1) << "the error table has " << rows << " rows for " << number;
  }
  int enumerators = 0;
  // C++ cannot list the enumerators of an enum, so every number below the limit is tried. An
  // enumerator above the limit would go unnoticed here.
  for (int number = 0; number < numbers_searched; ++number) {
    if (!is_enumerator(static_cast<Errore>(number))) continue;
    ++enumerators;
    EXPECT_EQ(rows_of.count(number), 1U)
        << "Errore names " << number << ": give it a row in tools/check/error_table.cpp";
  }
  // Keeps the test from passing without having checked anything, should the search find no
  // enumerator at all.
  EXPECT_GT(enumerators, 0);
}

// Starting at 0 and asking for a greater number at each row also rules out equal and negative
// numbers.
TEST(ErrorTable, RowsStandInAscendingOrderAndAreFoundByNumber) {
  int previous = 0;
  for (const ErrorRow& row : error_table()) {
    EXPECT_GT(row.number(), previous) << "the row for " << row.number() << " is out of order";
    previous = row.number();
    // Compares addresses: the lookup has to give the row of the table itself, not a copy or
    // another row with the same number.
    EXPECT_EQ(find_error(row.number()), &row);
  }
  // Numbers without a row: the lookup gives null, the meaning falls back to "error 14" for 14, and
  // no position is claimed. A number that comes into use has to leave this list.
  for (int unused : {0, 14, 23, 28, 100, 105, 1249, 1257}) {
    EXPECT_EQ(find_error(unused), nullptr) << unused;
    EXPECT_EQ(error_meaning(unused), "error " + std::to_string(unused));
    EXPECT_FALSE(error_has_position(unused)) << unused;
  }
}

// The coarse outcome that the tools act on agrees with the words of the
// outcome that docs/errors.md defines.
TEST(ErrorTable, OutcomeAgreesWithItsWords) {
  // substr stops at the end of a short text, so a text shorter than the words simply compares as
  // different.
  auto starts = [](std::string_view text, std::string_view words) {
    return text.substr(0, words.size()) == words;
  };
  // The size is checked first because the unsigned subtraction would wrap round for a text shorter
  // than the words.
  auto ends = [](std::string_view text, std::string_view words) {
    return text.size() >= words.size() && text.substr(text.size() - words.size()) == words;
  };
  for (const ErrorRow& row : error_table()) {
    const std::string_view text = row.outcome_text;
    switch (row.outcome) {
      case Outcome::line_stop:
        EXPECT_TRUE(starts(text, "line stop")) << row.number() << ": " << text;
        break;
      case Outcome::train_stop:
        EXPECT_TRUE(starts(text, "train stop")) << row.number() << ": " << text;
        break;
      case Outcome::written_then_shown:
        EXPECT_TRUE(ends(text, "written, then shown")) << row.number() << ": " << text;
        break;
      case Outcome::nothing_compiled:
        EXPECT_TRUE(ends(text, "nothing compiled")) << row.number() << ": " << text;
        break;
      // Has no fixed words of its own; it just must not read like one of the two stops.
      case Outcome::special:
        EXPECT_FALSE(starts(text, "line stop") || starts(text, "train stop"))
            << row.number() << ": " << text;
        break;
    }
  }
}

struct DocsRow {
  int line = 0;  // in docs/errors.md, from 1
  std::string meaning;
  std::string outcome;
};

// Splits a table line at its bars: "| 12 | a | b |" gives "12", "a" and "b". The line must start
// with a bar, which the caller has checked. A bar inside a cell splits it as well, and the row
// then fails the check for 3 cells.
std::vector<std::string> cells_of(const std::string& line) {
  std::vector<std::string> cells;
  // Drops the first bar, and the last one if the line ends with it, so that no empty cell appears
  // after the closing bar.
  std::string inner = line.substr(1, line.size() - (line.back() == '|' ? 2 : 1));
  size_t start = 0;
  for (;;) {
    size_t bar = inner.find('|', start);
    std::string cell = inner.substr(start, bar == std::string::npos ? bar : bar - start);
    size_t first = cell.find_first_not_of(' ');
    size_t last = cell.find_last_not_of(' ');
    // A cell of nothing but spaces stays in the list as empty text, so the cells after it keep
    // their places.
    cells.push_back(first == std::string::npos ? "" : cell.substr(first, last - first + 1));
    if (bar == std::string::npos) return cells;
    start = bar + 1;
  }
}

// The rows of the table under "## The numbers", by number, and the lines
// of that section that are not table rows.
struct DocsNumbers {
  std::map<int, DocsRow> rows;
  // The numbers as the file lists them. The map sorts its keys and so cannot show a wrong order.
  std::vector<int> order;
  std::vector<std::string> prose;
};

// Reports bad lines and reads on, so that one run shows them all. If the file cannot be opened the
// result is empty, and the caller stops there.
DocsNumbers read_docs_numbers(const std::string& path) {
  std::ifstream in(path);
  EXPECT_TRUE(in) << "cannot read " << path;
  DocsNumbers docs;
  bool inside = false;
  std::string line;
  for (int n = 1; std::getline(in, line); ++n) {
    // Lets a file with CRLF line ends compare equal to the table's words.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Any heading of this level opens or closes the section. A "### " heading does not match, so
    // its text still belongs to the section around it.
    if (line.rfind("## ", 0) == 0) {
      inside = line == "## The numbers";
      continue;
    }
    if (!inside) continue;
    if (line.empty() || line[0] != '|') {
      if (!line.empty()) docs.prose.push_back(line);
      continue;
    }
    auto cells = cells_of(line);
    if (cells.size() != 3) {
      ADD_FAILURE() << path << ":" << n << ": a row of \"## The numbers\" needs 3 cells, has "
                    << cells.size();
      continue;
    }
    // The line of dashes under the header has no data, like the header itself.
    const bool rule = !cells[0].empty() && cells[0].find_first_not_of('-') == std::string::npos;
    if (cells[0] == "number" || rule) continue;
    int number = std::atoi(cells[0].c_str());
    // atoi takes "12a" or "012" as 12, so the number is written back and compared with the cell:
    // "12" differs from both.
    if (std::to_string(number) != cells[0]) {
      ADD_FAILURE() << path << ":" << n << ": \"" << cells[0] << "\" is not an error number";
      continue;
    }
    if (docs.rows.count(number) != 0) {
      ADD_FAILURE() << path << ":" << n << ": error " << number << " is listed twice";
    }
    // For a number listed twice the later row replaces the earlier one here, while the order below
    // keeps both.
    docs.rows[number] = {n, cells[1], cells[2]};
    docs.order.push_back(number);
  }
  return docs;
}

// Has the form that cells_of reads back, ready to be pasted into the docs.
std::string markdown_row(const ErrorRow& row) {
  return "| " + std::to_string(row.number()) + " | " + std::string(row.meaning) + " | " +
         std::string(row.outcome_text) + " |";
}

// "The numbers 14 and 23 are not used.": the gaps among the readers' numbers.
std::string unused_sentence() {
  std::set<int> used;
  for (const ErrorRow& row : error_table()) used.insert(row.number());
  std::vector<int> gaps;
  for (int n = 1; n < 100; ++n) {
    // A free number is a gap only if the next used one is still below 100. With 1, 2, 4 and 120 in
    // use, 3 is a gap because 4 follows, but 5 is not, because the next is 120.
    if (used.count(n) == 0 && used.upper_bound(n) != used.end() && *used.upper_bound(n) < 100) {
      gaps.push_back(n);
    }
  }
  if (gaps.empty()) return "";
  if (gaps.size() == 1) return "The number " + std::to_string(gaps[0]) + " is not used.";
  std::string list;
  for (size_t i = 0; i < gaps.size(); ++i) {
    // Puts "and" before the last number and commas between the others: 5, 14 and 23.
    if (i > 0) list += i + 1 == gaps.size() ? " and " : ", ";
    list += std::to_string(gaps[i]);
  }
  return "The numbers " + list + " are not used.";
}

TEST(ErrorTable, MatchesTheNumbersOfTheDocs) {
  const std::string path = ERRORS_DOC_PATH;
  const DocsNumbers docs = read_docs_numbers(path);
  // An empty result would make each row of the table fail below, so the test ends here with one
  // clear message.
  ASSERT_FALSE(docs.rows.empty()) << path << " has no table under \"## The numbers\"";
  const std::string mend =
      "\n  the words must be the same in both: mend the one that is wrong (docs/errors.md is "
      "what authors read, tools/check/error_table.cpp what the tools use)";
  std::vector<int> table_order;
  for (const ErrorRow& row : error_table()) {
    table_order.push_back(row.number());
    auto found = docs.rows.find(row.number());
    if (found == docs.rows.end()) {
      ADD_FAILURE()
          << path << ": error " << row.number()
          << " has a row in tools/check/error_table.cpp but none under \"## The numbers\"; "
             "add this line to the docs' table:\n"
          << markdown_row(row);
      // Without a docs row there are no words to compare.
      continue;
    }
    const DocsRow& written = found->second;
    EXPECT_EQ(written.meaning, row.meaning)
        << path << ":" << written.line << ": the meaning of error " << row.number()
        << " differs from tools/check/error_table.cpp" << mend;
    EXPECT_EQ(written.outcome, row.outcome_text)
        << path << ":" << written.line << ": what happens after error " << row.number()
        << " differs from tools/check/error_table.cpp" << mend;
  }
  // The other direction: a number in the docs that the tools do not know.
  for (const auto& [number, written] : docs.rows) {
    if (find_error(number) == nullptr) {
      ADD_FAILURE() << path << ":" << written.line << ": error " << number
                    << " has no row in tools/check/error_table.cpp (nor, likely, a name in "
                       "model/errori.h): the package program never shows it; drop the docs' "
                       "row, or add the number to both";
    }
  }
  // The order of the numbers that both hold.
  std::vector<int> docs_order;
  for (int number : docs.order) {
    if (find_error(number) != nullptr) docs_order.push_back(number);
  }
  // Numbers that one side lacks were reported above. They are left out of both lists, so that a
  // missing row does not show up again as a wrong order.
  std::erase_if(table_order, [&](int number) { return docs.rows.count(number) == 0; });
  EXPECT_EQ(docs_order, table_order)
      << path
      << ": the rows under \"## The numbers\" stand in another order than those of "
         "tools/check/error_table.cpp; list them by ascending number";
  const std::string unused = unused_sentence();
  // The sentence must be a whole line of the section, apart from the table. A change in the used
  // numbers below 100 can change it, and the docs then have to follow.
  if (!unused.empty() &&
      std::find(docs.prose.begin(), docs.prose.end(), unused) == docs.prose.end()) {
    ADD_FAILURE() << path << ": the section \"## The numbers\" should say \"" << unused
                  << "\" on a line of its own";
  }
}

}  // namespace
