// Names between the author's UTF-8 and the Windows-1252 bytes of a package.
#include "tools/system/text_encoding.h"

#include <gtest/gtest.h>

namespace {

TEST(TextEncoding, UTF8NamesTurnIntoTheirWindows1252Bytes) {
  struct Case {
    const char* utf8;
    const char* bytes;
  };
  const Case cases[] = {
      {"Valle", "Valle"},
      {"Citt\xC3\xA0_S\xC3\xB9", "Citt\xE0_S\xF9"},                  // à ù: Latin-1 letters
      {"\xC3\x80\xC3\xBF", "\xC0\xFF"},                              // À and ÿ, the half's ends
      {"\xE2\x82\xAC 5", "\x80 5"},                                  // the euro sign
      {"\xC5\x92uvre \xE2\x80\x93 \xC5\xB8", "\x8Cuvre \x96 \x9F"},  // Œ, en dash, Ÿ
      {"\xC2\x81", "\x81"},  // a byte without a character: its C1 control
      {"\xC2\xA0", "\xA0"},  // no-break space
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.utf8);
    const auto bytes = in_windows_1252(c.utf8);
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(*bytes, c.bytes);
  }
}

TEST(TextEncoding, ACharacterWithoutAWindows1252FormIsRefused) {
  for (const char* utf8 : {
           "\xCE\xA9mega",                    // Greek capital omega
           "\xC4\x8C",                        // C with caron
           "\xC2\x80",                        // the C1 control whose byte is the euro sign's
           "\xF0\x9D\x84\x9E",                // a character beyond 16 bits
           "Valle \xE2\x84\xA2\xE2\x82\xBF",  // the trade mark sign is there, the bitcoin sign not
       }) {
    EXPECT_FALSE(in_windows_1252(utf8).has_value()) << utf8;
  }
}

TEST(TextEncoding, TextThatIsNotUTF8IsTakenAsBytesAlready) {
  struct Case {
    const char* text;
    bool utf8;
  };
  const Case cases[] = {
      {"", true},
      {"Citt\xC3\xA0", true},
      {"Citt\xE0", false},          // a lone Latin-1 byte
      {"\xC3", false},              // cut short
      {"\xC0\xAF", false},          // an overlong "/"
      {"\xED\xA0\x80", false},      // a surrogate
      {"\xF4\x90\x80\x80", false},  // past U+10FFFF
      {"\xF4\x8F\xBF\xBF", true},   // U+10FFFF itself
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(is_utf8(c.text), c.utf8);
    if (!c.utf8) {
      EXPECT_EQ(in_windows_1252(c.text), std::string(c.text));
    }
  }
}

}  // namespace
