#include "model/caratteri.h"

#include <array>

namespace {

// Windows-1252 case pairs: the ASCII letters, the accented letters from 0xC0
// (0xD7, the multiplication sign, has none) and four letters of the 0x80 block.
constexpr unsigned char minuscola_di(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 32);
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<unsigned char>(c + 32);
  switch (c) {
    case 0x8A:
      return 0x9A;
    case 0x8C:
      return 0x9C;
    case 0x8E:
      return 0x9E;
    case 0x9F:
      return 0xFF;
    default:
      return c;
  }
}

// Looked up rather than computed: every field of a description is searched
// for several keywords.
constexpr std::array<unsigned char, 256> minuscole = [] {
  std::array<unsigned char, 256> t{};
  for (unsigned c = 0; c < 256; ++c) t[c] = minuscola_di(static_cast<unsigned char>(c));
  return t;
}();

unsigned char piega(char c) { return minuscole[static_cast<unsigned char>(c)]; }

}  // namespace

unsigned char minuscola(unsigned char c) { return minuscole[c]; }

bool contiene(std::string_view campo, std::string_view parola) {
  if (parola.empty()) return true;
  if (parola.size() > campo.size()) return false;
  const unsigned char prima = piega(parola[0]);
  const size_t ultimo_inizio = campo.size() - parola.size();
  for (size_t da = 0; da <= ultimo_inizio; ++da) {
    if (piega(campo[da]) != prima) continue;
    size_t i = 1;
    while (i < parola.size() && piega(campo[da + i]) == piega(parola[i])) ++i;
    if (i == parola.size()) return true;
  }
  return false;
}

bool contiene_esatto(std::string_view campo, std::string_view parola) {
  return campo.find(parola) != std::string_view::npos;
}

std::string in_minuscolo(std::string_view testo) {
  std::string risultato(testo);
  for (char& c : risultato) c = static_cast<char>(minuscola(static_cast<unsigned char>(c)));
  return risultato;
}
