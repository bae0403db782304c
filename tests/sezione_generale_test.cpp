// The frame of the reading call and the general section of the line
// description: finding the section, the length and the tables it sizes, the
// chainages, backgrounds and repetition of signals, comments, the error exits
// and the failure trap.
#include <gtest/gtest.h>

#include <array>

#include "tests/line_fixture.h"
#include "tests/support/files.h"

namespace {

// The [curve] header closes the general section here. It also keeps [fine] as the file's last
// field, so nothing in the general section falls on the field the reader leaves uninterpreted.
const std::string sample_section =
    "[generale]\r\n"
    "lunghezza percorso,    116000\r\n"
    "progressiva chilometrica uno,    0,    114000,    1\r\n"
    "progressiva chilometrica due,    0,    0,    0\r\n"
    "progressiva chilometrica tre,    0,    0,    0\r\n"
    "sfondo uno,    1\r\n"
    "sfondo due,    0\r\n"
    "sfondo tre,    0\r\n"
    "ripetizione segnali 9 codici,    2000,    112000\r\n"
    "[curve]\r\n"
    "[fine]\r\n";

using SezioneGenerale = LineFixture;

// Both names are set before the read because the call copies them into records 85 and 86, which
// the scenario also uses for the backgrounds and the repetition of signals.
TEST_F(SezioneGenerale, TheSampleSectionFillsTheSpecialRecords) {
  form.nome_percorso = "Verona_Bologna";
  form.nome_treno = "IR2255";
  read(sample_section);
  EXPECT_EQ(form.codice_errore, 0);
  EXPECT_EQ(record(84).fine_zona, 116000) << "line length in record 84";
  // 116000 + 7000 gives the last plan point 123000, and 123000 / 50 gives the last cell 2460.
  // Cells count from 0, so the table holds one more, 2461.
  EXPECT_EQ(form.ultimo_punto, 123000);
  EXPECT_EQ(form.ultimo_tratto, 2460);
  EXPECT_EQ(form.tratti.size(), 2461u);
  // The chainage "uno" leads, its falling chainage shifted by 100 m.
  EXPECT_EQ(record(81).inizio_zona, 0);
  EXPECT_EQ(record(81).fine_zona, 114100);
  EXPECT_EQ(record(81).posizione, 1);
  for (int r : {82, 83}) {
    EXPECT_EQ(record(r).inizio_zona, 0) << "record " << r;
    EXPECT_EQ(record(r).fine_zona, 0) << "record " << r;
    EXPECT_EQ(record(r).posizione, 0) << "record " << r;
  }
  EXPECT_EQ(record(85).inizio_zona, 1) << "\"sfondo uno\" in the first field";
  EXPECT_EQ(record(85).nome, "Verona_Bologna");
  EXPECT_EQ(record(86).inizio_zona, 2000);
  EXPECT_EQ(record(86).fine_zona, 112000);
  EXPECT_EQ(record(86).posizione, 9);
  EXPECT_EQ(record(86).nome, "IR2255");
  EXPECT_FALSE(line_file_left()) << "the line description is deleted once read";
}

// Three different values are needed to catch a swap of fields: in the sample section "sfondo due"
// and "sfondo tre" are both 0 and would look right in either place.
TEST_F(SezioneGenerale, BackgroundsGoToFirstThirdAndSecondField) {
  // The line "x" after [fine] is there so that [fine] is not the last field of the file, which the
  // reader passes over without interpreting it. The other descriptions that end in "x" need it for
  // the same reason.
  read(
      "[generale]\r\nlunghezza percorso, 1000\r\nsfondo uno, 1\r\nsfondo due, 2\r\n"
      "sfondo tre, 3\r\n[fine]\r\nx\r\n");
  EXPECT_EQ(record(85).inizio_zona, 1);
  EXPECT_EQ(record(85).posizione, 2) << "\"sfondo due\" in the third field";
  EXPECT_EQ(record(85).fine_zona, 3) << "\"sfondo tre\" in the second field";
}

// The two odd lengths pin the rounding: 116025 gives 123025 / 50 = 2460.5 and goes down to 2460,
// while 116075 gives 2461.5 and goes up to 2462. Rounding halves up would fail the first, cutting
// them off the second. The lengths 0 and 1000000 are the two ends of the accepted range.
TEST_F(SezioneGenerale, LengthSizesTheCellsAndThePlan) {
  struct Case {
    int32_t length;
    int32_t last_cell;
  };
  // (L + 7000) / 50 rounded, a half to the even neighbour.
  const Case cases[] = {{116000, 2460}, {116025, 2460}, {116075, 2462}, {0, 140}, {1000000, 20140}};
  for (const auto& c : cases) {
    // A scenario of its own for each length, so that the tables and the error number checked
    // cannot come from the case before.
    TestScenario s;
    // The plan is laid out only on request; without this flag the checks on profilo below would
    // find no plan, as the next test shows.
    s.form.profilo_attivo = 1;
    s.write_descriptions(
        "[generale]\r\nlunghezza percorso, " + std::to_string(c.length) + "\r\n[fine]\r\nx\r\n",
        minimal_train);
    s.form.memorizza_dati();
    EXPECT_EQ(s.form.codice_errore, 0) << "length " << c.length;
    EXPECT_EQ(s.form.ultimo_tratto, c.last_cell) << "length " << c.length;
    EXPECT_EQ(s.form.tratti.size(), static_cast<size_t>(c.last_cell) + 1);
    EXPECT_EQ(s.form.ultimo_punto, c.length + 7000);
    ASSERT_TRUE(s.form.profilo.esiste());
    EXPECT_EQ(s.form.profilo.ultimo_punto(), c.length + 7000)
        << "plan points 0 to L + 7000 for length " << c.length;
  }
}

// The cells do not depend on the plan: (1000 + 7000) / 50 = 160, so cells 0 to 160 are there even
// though no plan was created.
TEST_F(SezioneGenerale, NoPlanUnlessAskedFor) {
  read(line_with(1000, ""));
  EXPECT_EQ(form.codice_errore, 0);
  EXPECT_FALSE(form.profilo.esiste());
  EXPECT_EQ(form.tratti.size(), 161u);
}

// The later length wins in the record and in the table size alike: 3000 gives (3000 + 7000) / 50 =
// 200, where the first line alone would have left 160 as the last cell.
TEST_F(SezioneGenerale, ASecondLengthLineCreatesTheTablesAgain) {
  read(
      "[generale]\r\nlunghezza percorso, 1000\r\nlunghezza percorso, 3000\r\n[curve]\r\n"
      "pendenza, 0, 5\r\n[fine]\r\n");
  EXPECT_EQ(form.ultimo_tratto, 200);
  EXPECT_EQ(form.tratti.size(), 201u);
  EXPECT_EQ(record(84).fine_zona, 3000);
}

// 1000001 and -1 lie just outside the accepted range. For -1 the sum with 7000 is still positive,
// so the length itself must be checked, not the table size worked out from it; for -8000 that sum
// is negative too. The check has to come before the cells are created but after record 84 is
// filled.
TEST_F(SezioneGenerale, LengthOutOfRangeIsErrorOne) {
  for (int32_t length : {1000001, -1, -8000}) {
    TestScenario s;
    s.write_descriptions(
        "[generale]\r\nlunghezza percorso, " + std::to_string(length) + "\r\n[fine]\r\nx\r\n",
        minimal_train);
    s.form.memorizza_dati();
    EXPECT_EQ(s.form.codice_errore, 1) << "length " << length;
    EXPECT_TRUE(s.form.tratti.empty()) << "no cells for length " << length;
    EXPECT_EQ(s.form.tabella_stazioni[84].fine_zona, length) << "the value read stays";
    EXPECT_FALSE(file_exists(s.form.percorso_linea_txt())) << "error exit deletes the line";
    EXPECT_TRUE(file_exists(s.form.percorso_treno_txt())) << "the train is not read";
    EXPECT_EQ(s.form.luogo_errore.sorgente, Sorgente::linea);
    // Rows count from 1 and the header is row 1, so the length stands on row 2.
    EXPECT_EQ(s.form.luogo_errore.campo.riga, 2) << "the length line";
  }
}

TEST_F(SezioneGenerale, KeywordCaseRules) {
  // The length matches in any case; the other groups only in lower case.
  read(
      "[generale]\r\nLUNGHEZZA Percorso, 1000\r\nSfondo uno, 7\r\n"
      "Progressiva chilometrica uno, 0, 5000, 0\r\nripetizione SEGNALI 4, 100, 200\r\n"
      "sfondo tre, 3\r\n[fine]\r\nx\r\n");
  EXPECT_EQ(form.codice_errore, 0);
  EXPECT_EQ(record(84).fine_zona, 1000);
  EXPECT_EQ(record(85).inizio_zona, 0) << "\"Sfondo uno\" is not a background line";
  EXPECT_EQ(record(85).fine_zona, 3);
  EXPECT_EQ(record(81).fine_zona, 0) << "\"Progressiva\" is not a chainage line";
  EXPECT_EQ(record(86).inizio_zona, 0);
  // The texts come in file order. The length line is missing from the list because its capitals
  // are accepted, and so they call for no warning.
  EXPECT_EQ(listener.texts(Avviso::maiuscole_in_generale, Sorgente::linea),
            (std::vector<std::string>{"Sfondo uno", "Progressiva chilometrica uno",
                                      "ripetizione SEGNALI 4"}));
}

TEST_F(SezioneGenerale, FindingTheSection) {
  // Case and surrounding text do not matter; what comes before is passed over.
  read(
      "lunghezza percorso, 99\r\nintro, text\r\nxx[GENERALE]yy\r\nlunghezza percorso, 2000\r\n"
      "[fine]\r\nx\r\n");
  EXPECT_EQ(form.codice_errore, 0);
  EXPECT_EQ(record(84).fine_zona, 2000);
}

TEST_F(SezioneGenerale, MissingLineFileIs101AndDeletesNothing) {
  read("", minimal_train);
  EXPECT_EQ(form.codice_errore, 101);
  EXPECT_TRUE(train_file_left()) << "101 deletes nothing";
  EXPECT_TRUE(form.tratti.empty());
  EXPECT_EQ(form.luogo_errore.sorgente, Sorgente::linea);
  EXPECT_EQ(record(85).nome, form.nome_percorso) << "the names are copied first";
}

TEST_F(SezioneGenerale, NoGeneralSectionIs102) {
  // The second and third descriptions do hold the header, but as the file's last field, which is
  // not interpreted, so the search ends without finding it.
  const char* cases[] = {"lunghezza percorso, 1000\r\n[fine]\r\n", "x,y,[generale]",
                         "x\r\n[generale]\r\n", "\r\n",
                         // An open quote takes in the header and all after it.
                         "\"x\r\n[generale]\r\nlunghezza percorso, 1000\r\n[fine]\r\n"};
  for (const char* line : cases) {
    TestScenario s;
    s.write_descriptions(line, minimal_train);
    s.form.memorizza_dati();
    EXPECT_EQ(s.form.codice_errore, 102) << "line description \"" << line << "\"";
    EXPECT_FALSE(file_exists(s.form.percorso_linea_txt())) << "102 deletes the line";
    EXPECT_TRUE(file_exists(s.form.percorso_treno_txt())) << "102 leaves the train";
  }
}

// An existing file with nothing in it is told apart from a missing one: the number is 102 instead
// of 101, and the line file is deleted.
TEST_F(SezioneGenerale, AnEmptyLineFileIs102) {
  write_plain_file(form.percorso_linea_txt(), "");
  write_plain_file(form.percorso_treno_txt(), minimal_train);
  form.memorizza_dati();
  EXPECT_EQ(form.codice_errore, 102);
  EXPECT_FALSE(line_file_left());
}

// The missing length is an error exit, not the trap, so the train file stays. The background read
// earlier keeps its place in record 85, but no cells exist, since it is the length line that
// creates them.
TEST_F(SezioneGenerale, SectionWithoutLengthIs104) {
  read("[generale]\r\nsfondo uno, 1\r\n[curve]\r\npendenza, 0, 0\r\n[fine]\r\n");
  EXPECT_EQ(form.codice_errore, 104);
  EXPECT_EQ(record(85).inizio_zona, 1);
  EXPECT_TRUE(form.tratti.empty());
  EXPECT_FALSE(line_file_left());
  EXPECT_TRUE(train_file_left()) << "the train is not read after an error exit";
}

// The two positions are stored before they are checked, so they stay in the record after an error.
// The third value is the number of codes, 4 being taken when both 4 and 9 appear; it stays 0 after
// an error or when the end is 0.
TEST_F(SezioneGenerale, RepetitionOfSignals) {
  struct Case {
    const char* line;
    int32_t error;
    std::array<int32_t, 3> record;
  };
  // Positions must be multiples of 50: a start of 2025 gives 3, even with an end of 0, and an end
  // of 2010 gives 4. A line naming neither 4 nor 9 gives 5. The last row shows that negative
  // multiples pass, even with the end below the start.
  const Case cases[] = {
      {"ripetizione segnali 9 codici, 2000, 112000", 0, {2000, 112000, 9}},
      {"ripetizione segnali 4 codici, 2000, 112000", 0, {2000, 112000, 4}},
      {"ripetizione segnali 4 o 9, 2000, 112000", 0, {2000, 112000, 4}},
      {"ripetizione segnali 4, 0, 0", 0, {0, 0, 0}},
      {"ripetizione segnali 9, 500, 0", 0, {500, 0, 0}},
      {"ripetizione segnali 4, 2025, 0", 3, {2025, 0, 0}},
      {"ripetizione segnali 4, 2000, 2010", 4, {2000, 2010, 0}},
      {"ripetizione segnali, 2000, 3000", 5, {2000, 3000, 0}},
      {"ripetizione segnali 4, -50, -100", 0, {-50, -100, 4}},
  };
  for (const auto& c : cases) {
    TestScenario s;
    s.write_descriptions(
        std::string("[generale]\r\nlunghezza percorso, 5000\r\n") + c.line + "\r\n[fine]\r\nx\r\n",
        minimal_train);
    s.form.memorizza_dati();
    const stazione& r = s.form.tabella_stazioni[86];
    EXPECT_EQ(s.form.codice_errore, c.error) << c.line;
    EXPECT_EQ((std::array<int32_t, 3>{r.inizio_zona, r.fine_zona, r.posizione}), c.record)
        << "record 86 after \"" << c.line << "\"";
    if (c.error != 0) {
      EXPECT_FALSE(file_exists(s.form.percorso_linea_txt()));
      EXPECT_TRUE(file_exists(s.form.percorso_treno_txt()));
    }
  }
}

TEST_F(SezioneGenerale, TenCommentsAreReplacedTheEleventhIsTakenAsItIs) {
  std::string ten;
  // Each comment is a line of one field, so the ten follow each other directly and use up the
  // replacements allowed in a row.
  for (int i = 0; i < 10; ++i) ten += "-- comment " + std::to_string(i) + "\r\n";
  // Ten comments in a row, then a length line: the length is read.
  read("[generale]\r\n" + ten + "lunghezza percorso, 1000\r\n[fine]\r\nx\r\n");
  EXPECT_EQ(form.codice_errore, 0);
  EXPECT_EQ(record(84).fine_zona, 1000);

  // An eleventh comment field in a row is interpreted: this one holds a
  // keyword and so is a length line.
  TestScenario s;
  s.write_descriptions("[generale]\r\n" + ten + "-lunghezza percorso-, 2000\r\n[fine]\r\nx\r\n",
                       minimal_train);
  s.form.memorizza_dati();
  EXPECT_EQ(s.form.codice_errore, 0);
  EXPECT_EQ(s.form.tabella_stazioni[84].fine_zona, 2000);
}

TEST_F(SezioneGenerale, OnlyTheFirstFieldOfACommentLineIsAComment) {
  // "- note" is replaced by " sfondo uno" from the same line, which then
  // reads the next field as its value.
  read("[generale]\r\nlunghezza percorso, 1000\r\n- note, sfondo uno, 4\r\n[fine]\r\nx\r\n");
  EXPECT_EQ(form.codice_errore, 0);
  // A comma ends the comment, so text after it on the same line is live input.
  EXPECT_EQ(record(85).inizio_zona, 4);
}

TEST_F(SezioneGenerale, NumbersRoundAndEndAtSpaces) {
  // The pair 12.5 and 13.5 shows halves going to the even neighbour: 12 and 14. Rounding up would
  // give 13 for the first, cutting off would give 13 for the second.
  read(
      "[generale]\r\nlunghezza percorso, 1000\r\nsfondo uno, 12.5\r\nsfondo due, 13.5\r\n"
      "progressiva chilometrica uno, 100    2000   0\r\n[fine]\r\nx\r\n");
  EXPECT_EQ(form.codice_errore, 0);
  EXPECT_EQ(record(85).inizio_zona, 12);
  EXPECT_EQ(record(85).posizione, 14);
  EXPECT_EQ(record(81).inizio_zona, 100) << "numbers ended by spaces, then ordered";
  EXPECT_EQ(record(81).fine_zona, 2000);
}

// Each group that matches takes its values from the fields that follow, so the order in which the
// groups are tried decides that "uno" gets 5 and "due" gets 6.
TEST_F(SezioneGenerale, AFieldWithSeveralGroupsIsHandledByEach) {
  // "sfondo uno due" is a "sfondo uno" line and then a "sfondo due" line.
  read("[generale]\r\nlunghezza percorso, 1000\r\nsfondo uno due, 5, 6\r\n[fine]\r\nx\r\n");
  EXPECT_EQ(form.codice_errore, 0);
  EXPECT_EQ(record(85).inizio_zona, 5);
  EXPECT_EQ(record(85).posizione, 6);
}

TEST_F(SezioneGenerale, GeneralKeywordsAfterTheSectionAreIgnored) {
  read(
      "[generale]\r\nlunghezza percorso, 1000\r\n[curve]\r\nsfondo uno, 4\r\n"
      "lunghezza percorso, 3000\r\n[fine]\r\n");
  EXPECT_EQ(form.codice_errore, 0);
  EXPECT_EQ(record(85).inizio_zona, 0);
  // Still the cells of the first length, (1000 + 7000) / 50 = 160; had the later 3000 been obeyed,
  // this would be 200.
  EXPECT_EQ(form.ultimo_tratto, 160);
  EXPECT_EQ(listener.texts(Avviso::generale_fuori_sezione, Sorgente::linea),
            (std::vector<std::string>{"sfondo uno", "lunghezza percorso"}));
}

// Unlike the numbered error exits above, which leave the train file in place, a read that fails
// records 25 and removes both files. The first and last descriptions fail by running out of
// fields, the middle two on a value that cannot become a 32-bit number.
TEST_F(SezioneGenerale, TheTrapDeletesBothDescriptions) {
  const char* cases[] = {
      "[generale]\r\nlunghezza percorso, 1000\r\nprogressiva uno, 0, 5\r\n",  // a value missing
      "[generale]\r\nlunghezza percorso, 99999999999\r\n[fine]\r\nx\r\n",     // beyond 32 bits
      "[generale]\r\nlunghezza percorso, mille\r\n[fine]\r\nx\r\n",           // not a number
      "[generale]\r\nlunghezza percorso, 1000\r\n-a\r\n-b\r\n",  // comments up to the end
  };
  for (const char* line : cases) {
    TestScenario s;
    s.write_descriptions(line, minimal_train);
    s.form.memorizza_dati();
    EXPECT_EQ(s.form.codice_errore, 25) << line;
    EXPECT_FALSE(file_exists(s.form.percorso_linea_txt())) << line;
    EXPECT_FALSE(file_exists(s.form.percorso_treno_txt())) << "the trap deletes the train too";
    EXPECT_EQ(s.form.luogo_errore.sorgente, Sorgente::linea);
    EXPECT_NE(s.form.luogo_errore.campo.riga, 0) << "where the read failed";
  }
}

// The field is passed over but not silently: the listener is given its text, which explains why a
// section that seems to name a length ends in 104.
TEST_F(SezioneGenerale, TheLastFieldOfTheFileIsNeverInterpreted) {
  // The length line's keyword field is the file's last field: it is ignored,
  // so the section ends without a length.
  read("[generale]\r\nsfondo uno, 1\r\nlunghezza percorso");
  EXPECT_EQ(form.codice_errore, 104);
  EXPECT_EQ(listener.texts(Avviso::ultimo_campo_non_letto, Sorgente::linea),
            (std::vector<std::string>{"lunghezza percorso"}));
}

TEST_F(SezioneGenerale, FieldsWithoutKeywordAreTold) {
  // "sfondo" without uno, due or tre matches no group, so nobody takes its value and the 3 comes
  // up as the next keyword field.
  read("[generale]\r\nlunghezza percorso, 1000\r\n\r\nsfondo, 3\r\n[curve]\r\n[fine]\r\n");
  EXPECT_EQ(form.codice_errore, 0);
  // In the section: the empty line, "sfondo", its value "3" read as a
  // keyword field, and the header; in the body: nothing before "[fine]".
  EXPECT_EQ(listener.texts(Avviso::campo_senza_parola_chiave, Sorgente::linea),
            (std::vector<std::string>{"", "sfondo", "3", "[curve]"}));
  ASSERT_FALSE(listener.events.empty());
  // The first warning belongs to the empty line, row 3 after the header and the length, so empty
  // lines count as rows.
  EXPECT_EQ(listener.events[0].where.riga, 3);
}

}  // namespace
