// Windows-1252 text converted to UTF-8.
#include "model/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

// UTF-8 sequences worked out by hand from the code page's chart.
TEST(Utf8, ConvertsWindows1252Text) {
  struct Case {
    std::string_view text, utf8;
  } cases[] = {
      {"Az~\x7F", "Az~\x7F"},
      {std::string_view("\0", 1), std::string_view("\0", 1)},
      {"\x80", "\xE2\x82\xAC"},  // euro sign, U+20AC
      {"\x83", "\xC6\x92"},      // U+0192
      {"\x8A", "\xC5\xA0"},      // S with caron, U+0160
      {"\x92", "\xE2\x80\x99"},  // right single quotation mark, U+2019
      {"\x98", "\xCB\x9C"},      // small tilde, U+02DC
      {"\x99", "\xE2\x84\xA2"},  // trade mark sign, U+2122
      {"\x9F", "\xC5\xB8"},      // Y with diaeresis, U+0178
      // The five bytes without a character: the C1 controls of their value.
      {"\x81\x8D\x8F\x90\x9D", "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D"},
      {"\xA0\xE9\xFF", "\xC2\xA0\xC3\xA9\xC3\xBF"},
      {"Citt\xE0 \x80 5", "Citt\xC3\xA0 \xE2\x82\xAC 5"},
  };
  for (const Case& c : cases) EXPECT_EQ(in_utf8(c.text), c.utf8) << c.text;
}
