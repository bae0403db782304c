// A file of its own: the package program does not use it, and beside the
// functions it does use it would change how the compiler shares their code.
#include "model/utf8.h"

namespace {

// The code points of 0x80 to 0x9F.
constexpr char16_t da_80_a_9f[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

void aggiungi_utf8(std::string& testo, char16_t punto) {
  if (punto < 0x80) {
    testo += static_cast<char>(punto);
  } else if (punto < 0x800) {
    testo += static_cast<char>(0xC0 | (punto >> 6));
    testo += static_cast<char>(0x80 | (punto & 0x3F));
  } else {
    testo += static_cast<char>(0xE0 | (punto >> 12));
    testo += static_cast<char>(0x80 | ((punto >> 6) & 0x3F));
    testo += static_cast<char>(0x80 | (punto & 0x3F));
  }
}

}  // namespace

std::string in_utf8(std::string_view testo) {
  std::string utf8;
  utf8.reserve(testo.size());
  for (char c : testo) {
    const auto b = static_cast<unsigned char>(c);
    aggiungi_utf8(utf8, (b >= 0x80 && b <= 0x9F) ? da_80_a_9f[b - 0x80] : char16_t{b});
  }
  return utf8;
}
