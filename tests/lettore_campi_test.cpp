// The field reader: text and number fields, separators, line ends, rounding,
// the sticky failure state and the field positions.
#include "reader/lettore_campi.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/form1.h"
#include "tests/support/files.h"
#include "tools/description/event_recorder.h"
#include "tools/system/temp_folder.h"

namespace {

// Reads every field of a text as text, until the end of the text.
std::vector<std::string> fields_of(const std::string& text) {
  // The reader is built on this variable and reports through it, so a failure in a later read
  // shows up here without asking the reader.
  bool failed = false;
  LettoreCampi reader(failed);
  reader.apri_testo(text);
  std::vector<std::string> fields;
  // The end is tested before each read because a read with nothing left is a failure. In "x,   "
  // the comma goes with the first field, but three spaces remain, so the loop turns once more and
  // those spaces give the empty second field.
  while (!reader.fine()) {
    // A new string for each turn: a failed read leaves its target alone, and a string kept from
    // the turn before would then repeat the previous field.
    std::string field;
    reader.testo(field);
    fields.push_back(field);
  }
  EXPECT_FALSE(failed) << "reading the fields of \"" << text << "\" failed";
  return fields;
}

// The text is a C string and ends at its first zero byte, so a case holding one inside would be
// cut short there.
struct TextCase {
  const char* text;
  std::vector<std::string> fields;
};

// After a closing quote the rest is skipped up to the next comma or line end. So "a\r\nb" dropped,
// text\r\nc in the table gives three fields: the quoted one, then "text" and "c", with " dropped"
// lost.
TEST(LettoreCampi, TextFieldSeparatorsQuotesAndSpaces) {
  const TextCase cases[] = {
      {"a,b\r\nc", {"a", "b", "c"}},
      {"a\nb\rc\r\n", {"a", "b", "c"}},                               // lone LF, lone CR, CR LF
      {"  \tlunghezza percorso  \t,1", {"lunghezza percorso", "1"}},  // tab is a space
      {"\r\n\r\nx", {"", "", "x"}},                                   // empty lines: empty fields
      {"a,,b", {"a", "", "b"}},                                       // two commas in a row
      {"\"Verona, Porta Nuova\",x", {"Verona, Porta Nuova", "x"}},
      {"\"  inner  spaces  \"", {"  inner  spaces  "}},
      {"\"quoted\" dropped text,next", {"quoted", "next"}},
      {"\"two\r\nlines\",x", {"two\r\nlines", "x"}},             // a quote closes across line ends
      {"\"a\nb\rc\r\n\r\nd\"\r\ne", {"a\nb\rc\r\n\r\nd", "e"}},  // every kind of line end
      {"\"a\r\nb\" dropped, text\r\nc", {"a\r\nb", "text", "c"}},
      {"\"\r\n\"", {"\r\n"}},
      {"\"never closed, x\r\ny\r\n", {"never closed, x\r\ny\r\n"}},  // to the end of the text
      {"mid\"quote\",x", {"mid\"quote\"", "x"}},  // a quote inside is an ordinary character
      {"last field", {"last field"}},             // no line end at the end of the text
      {"x,   ", {"x", ""}},                       // spaces alone before the end
      {"\xC8 citt\xE0", {"\xC8 citt\xE0"}},       // 8-bit characters pass unchanged
  };
  for (const auto& c : cases) {
    EXPECT_EQ(fields_of(c.text), c.fields) << "fields of \"" << c.text << "\"";
  }
}

// Line first, then column, so {1, 11} in the tests below is the eleventh character of the first
// line.
bool same_place(PosizioneCampo a, PosizioneCampo b) {
  return a.riga == b.riga && a.colonna == b.colonna;
}

TEST(LettoreCampi, AQuotedTextClosedOnTheNextLineHoldsTheLineEnd) {
  bool failed = false;
  LettoreCampi reader(failed);
  EventRecorder listener;
  // The source given here comes back in each event recorded, which is how the test knows whose
  // text the event is about.
  reader.ascolta(&listener, Sorgente::linea);
  reader.apri_testo("cartello, \"(BIVIO\r\nS.LUCIA)\" x,  12\r\nfine");
  std::string keyword;
  std::string text;
  int32_t value = 0;
  std::string last;
  reader.testo(keyword);
  reader.testo(text);
  const PosizioneCampo quote = reader.posizione();
  reader.numero(value);
  const PosizioneCampo number = reader.posizione();
  reader.testo(last);
  EXPECT_FALSE(failed);
  EXPECT_EQ(text, "(BIVIO\r\nS.LUCIA)");
  EXPECT_EQ(value, 12) << "the next field is read after the closing quote's comma";
  EXPECT_EQ(last, "fine");
  EXPECT_TRUE(same_place(quote, {1, 11})) << "the field starts at its opening quote";
  EXPECT_TRUE(same_place(number, {2, 15})) << "the line count goes on inside the quotes";
  EXPECT_TRUE(same_place(reader.posizione(), {3, 1}));
  // A fatal check, since taking the first event of an empty list is undefined behaviour. The count
  // of one also shows that the three unquoted fields raised no event.
  ASSERT_EQ(listener.events.size(), 1u);
  const ReaderEvent& told = listener.events[0];
  EXPECT_EQ(told.kind, Avviso::virgolette_su_piu_righe);
  EXPECT_EQ(told.source, Sorgente::linea);
  EXPECT_TRUE(same_place(told.where, {1, 11}));
  EXPECT_EQ(told.text, "(BIVIO\r\nS.LUCIA)");
}

TEST(LettoreCampi, AQuoteNeverClosedRunsToTheEndOfTheText) {
  bool failed = false;
  LettoreCampi reader(failed);
  EventRecorder listener;
  reader.ascolta(&listener, Sorgente::treno);
  reader.apri_testo("stazione, \"Bivio\r\nsegnale, 700\r\n[fine]\r\n");
  std::string field;
  reader.testo(field);
  // The second read replaces "stazione" in the same string. With no closing quote, the commas and
  // line ends that follow are text of the field, and so is the last line end.
  reader.testo(field);
  EXPECT_EQ(field, "Bivio\r\nsegnale, 700\r\n[fine]\r\n");
  EXPECT_TRUE(reader.fine()) << "nothing is left after the field";
  EXPECT_FALSE(failed);
  ASSERT_EQ(listener.events.size(), 1u);
  EXPECT_EQ(listener.events[0].source, Sorgente::treno);
  EXPECT_TRUE(same_place(listener.events[0].where, {1, 11}));
  int32_t value = 0;
  reader.numero(value);
  EXPECT_TRUE(failed) << "a value read after it finds nothing left";
  EXPECT_TRUE(same_place(reader.posizione_fallita(), {4, 1}))
      << "the failure stands after the last line end, counted inside the quotes";
}

TEST(LettoreCampi, AQuotedKeywordFieldAcrossLinesThenItsValues) {
  bool failed = false;
  LettoreCampi reader(failed);
  EventRecorder listener;
  reader.ascolta(&listener, Sorgente::linea);
  reader.apri_testo("  \"pendenza\n(salita)\r(ponte)\",  2000  5\r\n\"x\",y");
  std::string keyword;
  int32_t position = 0;
  int32_t gradient = 0;
  std::string after;
  reader.testo(keyword);
  EXPECT_TRUE(same_place(reader.posizione(), {1, 3}));
  reader.numero(position);
  EXPECT_TRUE(same_place(reader.posizione(), {3, 12}));
  reader.numero(gradient);
  reader.testo(after);
  EXPECT_TRUE(same_place(reader.posizione(), {4, 1}));
  // This overwrites the "x" just read, which is checked by its position and by the event count
  // alone.
  reader.testo(after);
  EXPECT_FALSE(failed);
  EXPECT_EQ(keyword, "pendenza\n(salita)\r(ponte)");
  EXPECT_EQ(position, 2000);
  EXPECT_EQ(gradient, 5);
  EXPECT_EQ(after, "y");
  EXPECT_EQ(listener.events.size(), 1u) << "a quoted field closed on its own line is not told";
}

struct NumberCase {
  const char* text;
  int32_t value;
};

TEST(LettoreCampi, NumberFormsAndRoundingHalfToEven) {
  // The lowest value is written as a subtraction because C++ reads -2147483648 as a minus applied
  // to 2147483648, which does not fit a 32-bit int.
  const NumberCase cases[] = {
      {"1250", 1250},
      {"-5", -5},
      {"+7", 7},
      {"12.5", 12},
      {"13.5", 14},
      {"-12.5", -12},
      {"-13.5", -14},
      {".5", 0},
      {"1.5", 2},
      {"5.", 5},
      {"2.4999", 2},
      {"2.5000001", 3},
      {"2.50000", 2},
      {"0.6", 1},
      {"-0.4", 0},
      {"  42  ", 42},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"2147483646.5", 2147483646},
      {"00012", 12},
  };
  for (const auto& c : cases) {
    bool failed = false;
    LettoreCampi reader(failed);
    reader.apri_testo(c.text);
    // A start value that no case expects: several cases expect 0, and starting from 0 would hide a
    // read that stored nothing.
    int32_t v = -999;
    reader.numero(v);
    EXPECT_FALSE(failed) << "\"" << c.text << "\" should read as a number";
    EXPECT_EQ(v, c.value) << "value of \"" << c.text << "\"";
  }
}

TEST(LettoreCampi, SpaceEndsANumberAndTheSeparatorAfterItIsConsumed) {
  bool failed = false;
  LettoreCampi reader(failed);
  reader.apri_testo("1250,  1250\r\n10              52            45\r\n7   ,8\r\n9  \r\nfine");
  // Seven numbers, up to the 8. In "7   ,8" the spaces and the comma count as one separator; taken
  // as two, they would leave an empty field between 7 and 8, which fails as a number.
  std::vector<int32_t> numbers(7, 0);
  for (auto& v : numbers) reader.numero(v);
  EXPECT_EQ(numbers, (std::vector<int32_t>{1250, 1250, 10, 52, 45, 7, 8}));
  int32_t nine = 0;
  reader.numero(nine);
  EXPECT_EQ(nine, 9);
  std::string field;
  reader.testo(field);
  EXPECT_EQ(field, "fine") << "the line end after \"9  \" belongs to the number";
  EXPECT_FALSE(failed);
  EXPECT_TRUE(reader.fine());
}

// A space ends a number but not a text: 1075 stops at the first space, both spaces are skipped,
// and the space inside "Bivio Nord" is kept.
TEST(LettoreCampi, NumberThenTextOnOneLine) {
  bool failed = false;
  LettoreCampi reader(failed);
  reader.apri_testo("1075  Bivio Nord\r\n");
  int32_t position = 0;
  std::string text;
  reader.numero(position);
  reader.testo(text);
  EXPECT_FALSE(failed);
  EXPECT_EQ(position, 1075);
  EXPECT_EQ(text, "Bivio Nord");
}

// A number has to fill its field, so "12abc" fails instead of giving 12, and quotes are not
// accepted around it. 2147483647.5 fails because the half goes to the even 2147483648, one above
// the largest value.
TEST(LettoreCampi, MalformedOrOutOfRangeNumberFails) {
  const char* cases[] = {
      "",          ",",          "\r\n",        "abc",          "12abc",
      "1.2.3",     "-",          ".",           "1e5",          "0x10",
      "\"12\"",    "2147483648", "-2147483649", "2147483647.5", "99999999999999999999999",
      "\"1\r\n2\""};
  for (const char* text : cases) {
    // The flag is new for each case: once set it stays set, and the cases after the first would
    // pass without being read.
    bool failed = false;
    LettoreCampi reader(failed);
    reader.apri_testo(text);
    int32_t v = 77;
    reader.numero(v);
    EXPECT_TRUE(failed) << "\"" << text << "\" should not read as a 32-bit number";
    EXPECT_EQ(v, 77) << "a failed read leaves its target unchanged (\"" << text << "\")";
  }
}

// The range is that of the target's type and is checked after rounding. 255.4 becomes 255 and fits
// 8 unsigned bits; 255.5 becomes the even 256, which fits 16 signed bits only.
TEST(LettoreCampi, NarrowNumberTargetsCheckTheirRange) {
  struct Case {
    const char* text;
    bool ok16;
    bool ok8;
  };
  const Case cases[] = {{"32767", true, false},   {"32768", false, false}, {"-32768", true, false},
                        {"-32769", false, false}, {"255", true, true},     {"256", true, false},
                        {"-1", true, false},      {"0", true, true},       {"255.4", true, true},
                        {"255.5", true, false}};
  for (const auto& c : cases) {
    bool failed16 = false;
    LettoreCampi a(failed16);
    a.apri_testo(c.text);
    int16_t v16 = 0;
    a.numero(v16);
    EXPECT_EQ(!failed16, c.ok16) << "\"" << c.text << "\" into 16 signed bits";
    // A second reader with its own flag, because the first has used up its text and may have
    // failed.
    bool failed8 = false;
    LettoreCampi b(failed8);
    b.apri_testo(c.text);
    uint8_t v8 = 0;
    b.numero(v8);
    EXPECT_EQ(!failed8, c.ok8) << "\"" << c.text << "\" into 8 unsigned bits";
  }
}

TEST(LettoreCampi, ReadingPastTheEndFailsAndTheStateSticks) {
  bool failed = false;
  LettoreCampi reader(failed);
  reader.apri_testo("a,12\r\n");
  std::string field;
  reader.testo(field);
  int32_t v = 0;
  reader.numero(v);
  EXPECT_TRUE(reader.fine());
  EXPECT_FALSE(failed);
  reader.testo(field);
  EXPECT_TRUE(failed) << "a text read with nothing left fails";
  EXPECT_EQ(field, "a");
  EXPECT_EQ(reader.posizione_fallita().riga, 2);
  EXPECT_EQ(reader.posizione_fallita().colonna, 1);
}

TEST(LettoreCampi, AFailureSetElsewhereStopsEveryRead) {
  bool failed = false;
  LettoreCampi first(failed);
  // Both readers share one flag, so a failure in either stops the other.
  LettoreCampi second(failed);
  first.apri_testo("x");
  second.apri_testo("keep,5");
  int32_t v = 0;
  first.numero(v);
  ASSERT_TRUE(failed);
  std::string field = "before";
  second.testo(field);
  second.numero(v);
  EXPECT_EQ(field, "before") << "reads after the failure leave their targets unchanged";
  EXPECT_EQ(v, 0);
  EXPECT_EQ(second.posizione_fallita().riga, 0) << "the second reader did not fail itself";
  EXPECT_EQ(first.posizione_fallita().riga, 1);
}

TEST(LettoreCampi, FieldStartsCountedFromOne) {
  bool failed = false;
  LettoreCampi reader(failed);
  reader.apri_testo("[generale]\r\n  lunghezza percorso, 116000\r\n\r\nx");
  std::string field;
  int32_t v = 0;
  reader.testo(field);
  EXPECT_EQ(reader.posizione().riga, 1);
  EXPECT_EQ(reader.posizione().colonna, 1);
  reader.testo(field);
  EXPECT_EQ(reader.posizione().riga, 2);
  EXPECT_EQ(reader.posizione().colonna, 3);
  // Two spaces, "lunghezza percorso" in columns 3 to 20, the comma at 21 and a space at 22 put the
  // number at column 23.
  reader.numero(v);
  EXPECT_EQ(reader.posizione().colonna, 23);
  reader.testo(field);
  EXPECT_EQ(reader.posizione().riga, 3);
  reader.testo(field);
  EXPECT_EQ(reader.posizione().riga, 4);
  EXPECT_EQ(field, "x");
  EXPECT_FALSE(failed);
}

TEST(LettoreCampi, OpensAFileAndFailsOnAMissingOne) {
  TempFolder folder;
  write_plain_file(folder / "d.txt", "uno,2\r\n");
  bool failed = false;
  LettoreCampi reader(failed);
  ASSERT_TRUE(reader.apri(folder / "d.txt"));
  std::string field;
  reader.testo(field);
  EXPECT_EQ(field, "uno");
  // The second field is still unread: closing a description halfway does not set the failure
  // state.
  reader.chiudi();
  EXPECT_FALSE(failed);
  EXPECT_FALSE(reader.apri(folder / "manca.txt"));
  EXPECT_TRUE(failed) << "opening a missing description sets the failure state";
  EXPECT_FALSE(reader.apri(folder.path())) << "a folder is not a description";
}

}  // namespace
