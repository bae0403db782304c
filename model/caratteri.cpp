#include "model/caratteri.h"

unsigned char minuscola(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 32);
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<unsigned char>(c + 32);
  switch (c) {
    case 0x8A: return 0x9A;
    case 0x8C: return 0x9C;
    case 0x8E: return 0x9E;
    case 0x9F: return 0xFF;
    default: return c;
  }
}

static bool uguale_a_inizio(std::string_view campo, size_t da, std::string_view parola,
                            bool ignora_maiuscole) {
  for (size_t i = 0; i < parola.size(); ++i) {
    unsigned char a = static_cast<unsigned char>(campo[da + i]);
    unsigned char b = static_cast<unsigned char>(parola[i]);
    if (ignora_maiuscole) {
      a = minuscola(a);
      b = minuscola(b);
    }
    if (a != b) return false;
  }
  return true;
}

static bool cerca(std::string_view campo, std::string_view parola, bool ignora_maiuscole) {
  if (parola.size() > campo.size()) return false;
  for (size_t da = 0; da + parola.size() <= campo.size(); ++da) {
    if (uguale_a_inizio(campo, da, parola, ignora_maiuscole)) return true;
  }
  return false;
}

bool contiene(std::string_view campo, std::string_view parola) {
  return cerca(campo, parola, true);
}

bool contiene_esatto(std::string_view campo, std::string_view parola) {
  return cerca(campo, parola, false);
}

std::string in_minuscolo(std::string_view testo) {
  std::string risultato(testo);
  for (char& c : risultato) c = static_cast<char>(minuscola(static_cast<unsigned char>(c)));
  return risultato;
}
