// The tools' keyword lines against the readers themselves: the readers tell
// every keyword field they read (model/osservatore.h), and the lines that
// tools/description/keyword_lines.h finds must be those, in the same order,
// at the same fields, of the same keywords.
#include "tools/description/keyword_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/form1.h"
#include "tools/description/compile_run.h"
#include "tools/description/scenario_folder.h"
#include "tools/system/temp_folder.h"
#include "tools/tests/tool_run.h"

namespace {

// Runs pairs of line and train descriptions through the compiler and holds the keywords its
// readers recorded against a separate scan of the same two texts. compile() turns two strings into
// a scenario and returns the finished run together with those strings, since the scan needs the
// exact text the readers were given. expect_agreement() then scans each text and compares it with
// the one recorder of the run. The first test feeds it whole scenarios and hand-written edge
// cases; the second builds a small description around each spelling of the keyword table and also
// checks which keyword was recorded on that row.
struct Compiled {
  std::unique_ptr<CompileRun> run;
  std::string line;
  std::string train;
};

// The temporary folder is a local, so it outlives the call to compile_scenario in the return
// statement and is gone once this function returns. The two texts are handed over in the scenario
// itself; nothing here writes them to the folder.
Compiled compile(const std::string& line, const std::string& train) {
  TempFolder folder;
  ScenarioFolder scenario;
  scenario.folder = folder.path();
  scenario.route = "Valle";
  scenario.train = "R1";
  scenario.line_name = "Valle_linea.txt";
  scenario.train_name = "Valle_R1-.txt";
  scenario.line_text = line;
  scenario.train_text = train;
  return {compile_scenario(scenario, true), line, train};
}

// Both descriptions' keyword lines agree with what the readers told; all of
// them when the readers read to the end without a fault.
void expect_agreement(const Compiled& c) {
  const Form1& form = *c.run->form;
  // After a fault the readers have told a part of the keywords while the scan of the text goes on
  // to its end, so a full match can be asked for when neither sign of failure is set.
  const bool complete = form.codice_errore == 0 && !form.lettura_fallita;
  // Both readers tell their keywords to this one list. The Sorgente argument below picks the half
  // that belongs to the text being compared, and an empty string from the comparison means
  // agreement.
  const auto& told = c.run->recorder.keywords;
  EXPECT_EQ(
      keyword_lines_mismatch(read_keyword_lines(c.line, true), told, Sorgente::linea, complete), "")
      << "the line description";
  EXPECT_EQ(
      keyword_lines_mismatch(read_keyword_lines(c.train, false), told, Sorgente::treno, complete),
      "")
      << "the train description";
}

// The general section is left open, so a case can add further general keywords before it writes a
// header such as "[fine]". These are two rows, so whatever is appended starts on row 3.
const std::string general = "[generale]\r\nlunghezza percorso, 5000\r\n";
// The header with its line end is 12 characters long, "[generale]" being 10 and "\r\n" 2. That is
// why substr(12) elsewhere gives the rows without the header, ready to follow a row put in first.
const std::string train_start = "[generale]\r\nvelocita, 0, 100\r\naderenza, 0, 100\r\n";

TEST(KeywordLines, AreTheLinesTheReadersRead) {
  {
    SCOPED_TRACE("the sample");
    const ScenarioFolder sample = locate_scenario(SAMPLE_PATH, "", "");
    const Compiled c = compile(*sample.line_text, *sample.train_text);
    ASSERT_EQ(c.run->form->codice_errore, 0);
    // Two empty lists would agree as well, so this makes sure the sample really puts many keywords
    // to the test.
    EXPECT_GT(c.run->recorder.keywords.size(), 100U);
    expect_agreement(c);
  }
  {
    SCOPED_TRACE("the tests' scenario");
    expect_agreement(compile(tool_test::test_line(), tool_test::test_train_text()));
  }
  struct Case {
    const char* why;
    std::string line;
    std::string train;
  };
  // Some of these descriptions are faulty on purpose. No case states whether its reading succeeds:
  // expect_agreement works that out from the form and asks for a full or a partial match.
  const Case cases[] = {
      {"text before the general section, a header ends it",
       "titolo, - x\r\n[generale]\r\nlunghezza percorso, 5000\r\n[fine]\r\npendenza, 0, 0\r\n",
       train_start},
      {"ten comments in a row in the general section",
       "[generale]\r\n-\r\n-\r\n-\r\n-\r\n-\r\n-\r\n-\r\n-\r\n-\r\n-\r\nlunghezza percorso, "
       "5000\r\n"
       "[fine]\r\n",
       train_start},
      {"eleven comments: the eleventh is taken as a keyword field",
       "[generale]\r\n-\r\n-\r\n-\r\n-\r\n-\r\n-\r\n-\r\n-\r\n-\r\n-\r\n- lunghezza percorso, 1\r\n"
       "lunghezza percorso, 5000\r\n[fine]\r\n",
       train_start},
      {"two comments in a row in the body, the third read as a keyword field",
       general + "[fine]\r\n- a\r\n- b\r\n- pendenza, 1000, 2\r\npendenza, 0, 0\r\n", train_start},
      {"values on the next lines, several keywords in one field",
       general +
           "[x]\r\npendenza montagna,\r\n0\r\n3\r\n100, 900, 2\r\ncurvad3 pendenza, 1000, 200, "
           "2000, 4\r\n",
       "[generale]\r\nsegnale di stazione, 600, 2, 2, 1, 0, 0, 1, 2, 1, 0, 0, 500, 8, 400, 0, 0, "
       "0, "
       "1, 0, 0, 3, 1, 0, 1, 9, 2, 0, BORGO\r\n" +
           train_start.substr(12)},
      {"general keywords in capitals and after the section",
       "[generale]\r\nLunghezza Percorso, 5000\r\nSfondo uno, 1\r\nsfondo due, "
       "2\r\n[fine]\r\nsfondo "
       "tre, 3\r\npendenza, 0, 0\r\n",
       train_start},
      {"quoted texts across lines",
       general + "[fine]\r\ncartello_indicatore, 100, \"A,\r\nB\"\r\npendenza, 0, 0\r\n",
       train_start +
           "stazione, 0, 8, 400, 0, 0, 0, 1, 0, 0, 3, 1, 0, 1, 9, 2, 0, \"BOR\r\nGO\"\r\n"},
      {"the last field unread", general + "[fine]\r\npendenza, 0, 0\r\npendenza",
       train_start + "sabbia"},
      {"no general section in the train", general + "[fine]\r\npendenza, 0, 0\r\n",
       "velocita, 0, 100\r\n"},
      {"a fault stops the reading: the lines found go on",
       general + "[fine]\r\npendenza, 0, 0\r\ncurvad7, 100, 100\r\npendenza, 1000, 1\r\n",
       train_start},
      {"a number the reader cannot read",
       general + "[fine]\r\npendenza, 0, x\r\npendenza, 1000, 1\r\n", train_start},
      {"a position beyond the track cells",
       general + "[fine]\r\npendenza, 0, 0\r\npendenza, 99000, 1\r\n", train_start},
      {"a station kind beyond a byte", general + "[fine]\r\npendenza, 0, 0\r\n",
       train_start + "stazione, 0, 300, 400, 0, 0, 0, 1, 0, 0, 3, 1, 0, 1, 9, 2, 0, A\r\n"
                     "segnale, 600, 2, 2, 1, 0, 0, 1, 2, 1, 0, 0\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    expect_agreement(compile(c.line, c.train));
  }
}

// The value a test line gives each value of an entry: within its range, a
// text for a text.
std::string test_values(const KeywordEntry& entry) {
  std::string text;
  for (const KeywordValue& value : entry.values) {
    // Each value brings its own separator in front, so the result can follow a spelling directly:
    // "lunghezza percorso" becomes "lunghezza percorso, 5000".
    text += ", ";
    if (value.form.starts_with("a text")) {
      text += "TESTO";
    } else if (entry.keyword == Keyword::lunghezza) {
      text += "5000";
    } else {
      text += std::to_string(value.min.value_or(0));
    }
  }
  return text;
}

// Every spelling of every entry, in a description of its own, is read by the
// readers as that entry's keyword and as no other: a reader that looks for a
// word the table does not give fails here.
TEST(KeywordLines, EverySpellingOfTheTableIsReadByTheReadersAsItsKeyword) {
  for (const KeywordEntry& entry : keyword_table()) {
    for (std::string_view spelling : entry.spellings) {
      SCOPED_TRACE(std::string(spelling));
      const std::string tested = std::string(spelling) + test_values(entry) + "\r\n";
      std::string line = general + "[fine]\r\npendenza, 0, 0\r\n";
      std::string train = train_start;
      // The row, counted from 1, on which the tested spelling stands. It must be kept in step with
      // the texts built in the switch, because the recorded keywords are filtered by it.
      int row = 0;
      switch (entry.section) {
        case Section::general:
          // The tested length takes the place of the one in `general`, so it stands on row 2,
          // right under the header. Any other general keyword follows the two rows of `general`
          // and stands on row 3.
          line = entry.keyword == Keyword::lunghezza ? "[generale]\r\n" + tested + "[fine]\r\n"
                                                     : general + tested + "[fine]\r\n";
          row = entry.keyword == Keyword::lunghezza ? 2 : 3;
          break;
        case Section::body:
          // Row 3 is "[fine]", the tested field is on row 4 and the closing `pendenza` on row 5.
          // When `pendenza` itself is tested, the row tells the two apart.
          line = general;
          line.append("[fine]\r\n").append(tested).append("pendenza, 0, 0\r\n");
          row = 4;
          break;
        case Section::train:
          train = "[generale]\r\n" + tested + train_start.substr(12);
          row = 2;
          break;
      }
      const Compiled c = compile(line, train);
      std::vector<Keyword> told;
      for (const ReadKeyword& k : c.run->recorder.keywords) {
        const Sorgente source = entry.section == Section::train ? Sorgente::treno : Sorgente::linea;
        // The row alone is not enough, since the line and the train are both numbered from 1 and
        // both record into this list.
        if (k.source == source && k.where.riga == row) told.push_back(k.keyword);
      }
      // Comparing whole lists catches a keyword that was not read, one read as another, and a
      // second keyword found in the same field.
      EXPECT_EQ(told, std::vector<Keyword>{entry.keyword});
      expect_agreement(c);
    }
  }
}

}  // namespace
