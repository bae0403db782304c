// Case-blind keyword search and name comparison in Windows-1252 text.
#include "model/caratteri.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

TEST(Caratteri, CaseBlindComparisonInWindows1252) {
  EXPECT_TRUE(contiene("LUNGHEZZA percorso", "lunghezza"));
  EXPECT_TRUE(contiene("\xC0", "\xE0"));
  EXPECT_FALSE(contiene("\xD7", "\xF7"));
  EXPECT_TRUE(contiene("\x8A", "\x9A"));
  EXPECT_FALSE(contiene_esatto("Tre progressiva", "tre"));
}

TEST(Caratteri, UpperAndLowerCasePairs) {
  struct Case {
    unsigned char upper, lower;
  } cases[] = {{'A', 'a'},   {'Z', 'z'},   {0xC0, 0xE0}, {0xDE, 0xFE},
               {0x8A, 0x9A}, {0x8C, 0x9C}, {0x8E, 0x9E}, {0x9F, 0xFF}};
  for (const Case& c : cases) {
    const std::string upper_text(1, static_cast<char>(c.upper));
    const std::string lower_text(1, static_cast<char>(c.lower));
    SCOPED_TRACE(static_cast<int>(c.upper));
    EXPECT_TRUE(contiene(upper_text, lower_text));
    EXPECT_TRUE(contiene(lower_text, upper_text));
    EXPECT_EQ(in_minuscolo(upper_text), lower_text);
    EXPECT_EQ(in_minuscolo(lower_text), lower_text);
  }
  // Characters without a pair, the lower-case letters among them, stay.
  EXPECT_EQ(in_minuscolo("\xD7\xF7\x9A\xFF\x80\x8D\x9D"), "\xD7\xF7\x9A\xFF\x80\x8D\x9D");
}

TEST(Caratteri, FindsTheWordAnywhereInTheField) {
  struct Case {
    const char* field;
    const char* word;
    bool case_blind;
    bool exact;
  } cases[] = {
      {"sfSFONDO uno", "sfondo", true, false},          // a false start just before
      {"ripetizione segnali", "SEGNALI", true, false},  // at the very end
      {"curvad", "curvads", false, false},              // longer than the field
      {"pendenz", "pendenza", false, false},            // cut short by the field's end
      {"montagnA", "montagna", true, false},            // differs in the last letter only
      {"", "", true, true},                             // an empty word is everywhere
      {"abc", "", true, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(contiene(c.field, c.word), c.case_blind) << c.field << " / " << c.word;
    EXPECT_EQ(contiene_esatto(c.field, c.word), c.exact) << c.field << " / " << c.word;
  }
}

TEST(Caratteri, SameNameIgnoresTheCaseOfAsciiLettersOnly) {
  struct Case {
    std::string_view a, b;
    bool same;
  } cases[] = {
      {"Linea_T1-.txt", "LINEA_t1-.TXT", true},
      {"az", "AZ", true},
      {"", "", true},
      {"abc", "abcd", false},  // one is the other's start
      {"ab", "ac", false},
      {"@[`{", "`{@[", false},  // 0x40/0x60 and 0x5B/0x7B differ by 32, not letters
      {"\xC9", "\xE9", false},  // the accented letters keep their case
      {"\x8A", "\x9A", false},  // and so do those of the 0x80 block
      {std::string_view("a\0b", 3), std::string_view("A\0B", 3), true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(stesso_nome(c.a, c.b), c.same) << c.a << " / " << c.b;
    EXPECT_EQ(stesso_nome(c.b, c.a), c.same) << c.b << " / " << c.a;
  }
}
