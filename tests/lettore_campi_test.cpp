// The field reader: text and number fields, separators, line ends, rounding,
// the sticky failure state and the field positions.
#include "reader/lettore_campi.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/files.h"
#include "tools/temp_folder.h"

namespace {

// Reads every field of a text as text, until the end of the text.
std::vector<std::string> campi_di(const std::string& testo) {
  bool fallita = false;
  LettoreCampi lettore(fallita);
  lettore.apri_testo(testo);
  std::vector<std::string> campi;
  while (!lettore.fine()) {
    std::string campo;
    lettore.testo(campo);
    campi.push_back(campo);
  }
  EXPECT_FALSE(fallita) << "reading the fields of \"" << testo << "\" failed";
  return campi;
}

struct CasoTesto {
  const char* testo;
  std::vector<std::string> campi;
};

TEST(LettoreCampiTesto, SeparatorsQuotesAndSpaces) {
  const CasoTesto casi[] = {
      {"a,b\r\nc", {"a", "b", "c"}},
      {"a\nb\rc\r\n", {"a", "b", "c"}},                               // lone LF, lone CR, CR LF
      {"  \tlunghezza percorso  \t,1", {"lunghezza percorso", "1"}},  // tab is a space
      {"\r\n\r\nx", {"", "", "x"}},                                   // empty lines: empty fields
      {"a,,b", {"a", "", "b"}},                                       // two commas in a row
      {"\"Verona, Porta Nuova\",x", {"Verona, Porta Nuova", "x"}},
      {"\"  inner  spaces  \"", {"  inner  spaces  "}},
      {"\"quoted\" dropped text,next", {"quoted", "next"}},
      {"\"open quote, to line end\r\nnext", {"open quote, to line end", "next"}},
      {"mid\"quote\",x", {"mid\"quote\"", "x"}},  // a quote inside is an ordinary character
      {"last field", {"last field"}},             // no line end at the end of the text
      {"x,   ", {"x", ""}},                       // spaces alone before the end
      {"\xC8 citt\xE0", {"\xC8 citt\xE0"}},       // 8-bit characters pass unchanged
  };
  for (const auto& caso : casi) {
    EXPECT_EQ(campi_di(caso.testo), caso.campi) << "fields of \"" << caso.testo << "\"";
  }
}

struct CasoNumero {
  const char* testo;
  int32_t valore;
};

TEST(LettoreCampiNumero, FormsAndRoundingHalfToEven) {
  const CasoNumero casi[] = {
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
  for (const auto& caso : casi) {
    bool fallita = false;
    LettoreCampi lettore(fallita);
    lettore.apri_testo(caso.testo);
    int32_t v = -999;
    lettore.numero(v);
    EXPECT_FALSE(fallita) << "\"" << caso.testo << "\" should read as a number";
    EXPECT_EQ(v, caso.valore) << "value of \"" << caso.testo << "\"";
  }
}

TEST(LettoreCampiNumero, SpaceEndsANumberAndTheSeparatorAfterItIsConsumed) {
  bool fallita = false;
  LettoreCampi lettore(fallita);
  lettore.apri_testo("1250,  1250\r\n10              52            45\r\n7   ,8\r\n9  \r\nfine");
  std::vector<int32_t> letti(7, 0);
  for (auto& v : letti) lettore.numero(v);
  EXPECT_EQ(letti, (std::vector<int32_t>{1250, 1250, 10, 52, 45, 7, 8}));
  int32_t nove = 0;
  lettore.numero(nove);
  EXPECT_EQ(nove, 9);
  std::string campo;
  lettore.testo(campo);
  EXPECT_EQ(campo, "fine") << "the line end after \"9  \" belongs to the number";
  EXPECT_FALSE(fallita);
  EXPECT_TRUE(lettore.fine());
}

TEST(LettoreCampiNumero, NumberThenTextOnOneLine) {
  bool fallita = false;
  LettoreCampi lettore(fallita);
  lettore.apri_testo("1075  Bivio Nord\r\n");
  int32_t posizione = 0;
  std::string testo;
  lettore.numero(posizione);
  lettore.testo(testo);
  EXPECT_FALSE(fallita);
  EXPECT_EQ(posizione, 1075);
  EXPECT_EQ(testo, "Bivio Nord");
}

TEST(LettoreCampiNumero, MalformedOrOutOfRangeFails) {
  const char* casi[] = {
      "",       ",",          "\r\n",        "abc",          "12abc",
      "1.2.3",  "-",          ".",           "1e5",          "0x10",
      "\"12\"", "2147483648", "-2147483649", "2147483647.5", "99999999999999999999999"};
  for (const char* caso : casi) {
    bool fallita = false;
    LettoreCampi lettore(fallita);
    lettore.apri_testo(caso);
    int32_t v = 77;
    lettore.numero(v);
    EXPECT_TRUE(fallita) << "\"" << caso << "\" should not read as a 32-bit number";
    EXPECT_EQ(v, 77) << "a failed read leaves its target unchanged (\"" << caso << "\")";
  }
}

TEST(LettoreCampiNumero, NarrowTargetsCheckTheirRange) {
  struct Caso {
    const char* testo;
    bool ok16;
    bool ok8;
  };
  const Caso casi[] = {{"32767", true, false},   {"32768", false, false}, {"-32768", true, false},
                       {"-32769", false, false}, {"255", true, true},     {"256", true, false},
                       {"-1", true, false},      {"0", true, true},       {"255.4", true, true},
                       {"255.5", true, false}};
  for (const auto& caso : casi) {
    bool fallita16 = false;
    LettoreCampi a(fallita16);
    a.apri_testo(caso.testo);
    int16_t v16 = 0;
    a.numero(v16);
    EXPECT_EQ(!fallita16, caso.ok16) << "\"" << caso.testo << "\" into 16 signed bits";
    bool fallita8 = false;
    LettoreCampi b(fallita8);
    b.apri_testo(caso.testo);
    uint8_t v8 = 0;
    b.numero(v8);
    EXPECT_EQ(!fallita8, caso.ok8) << "\"" << caso.testo << "\" into 8 unsigned bits";
  }
}

TEST(LettoreCampiGuasto, ReadingPastTheEndFailsAndTheStateSticks) {
  bool fallita = false;
  LettoreCampi lettore(fallita);
  lettore.apri_testo("a,12\r\n");
  std::string campo;
  lettore.testo(campo);
  int32_t v = 0;
  lettore.numero(v);
  EXPECT_TRUE(lettore.fine());
  EXPECT_FALSE(fallita);
  lettore.testo(campo);
  EXPECT_TRUE(fallita) << "a text read with nothing left fails";
  EXPECT_EQ(campo, "a");
  EXPECT_EQ(lettore.posizione_fallita().riga, 2);
  EXPECT_EQ(lettore.posizione_fallita().colonna, 1);
}

TEST(LettoreCampiGuasto, AFailureSetElsewhereStopsEveryRead) {
  bool fallita = false;
  LettoreCampi primo(fallita);
  LettoreCampi secondo(fallita);
  primo.apri_testo("x");
  secondo.apri_testo("keep,5");
  int32_t v = 0;
  primo.numero(v);
  ASSERT_TRUE(fallita);
  std::string campo = "before";
  secondo.testo(campo);
  secondo.numero(v);
  EXPECT_EQ(campo, "before") << "reads after the failure leave their targets unchanged";
  EXPECT_EQ(v, 0);
  EXPECT_EQ(secondo.posizione_fallita().riga, 0) << "the second reader did not fail itself";
  EXPECT_EQ(primo.posizione_fallita().riga, 1);
}

TEST(LettoreCampiPosizione, FieldStartsCountedFromOne) {
  bool fallita = false;
  LettoreCampi lettore(fallita);
  lettore.apri_testo("[generale]\r\n  lunghezza percorso, 116000\r\n\r\nx");
  std::string campo;
  int32_t v = 0;
  lettore.testo(campo);
  EXPECT_EQ(lettore.posizione().riga, 1);
  EXPECT_EQ(lettore.posizione().colonna, 1);
  lettore.testo(campo);
  EXPECT_EQ(lettore.posizione().riga, 2);
  EXPECT_EQ(lettore.posizione().colonna, 3);
  lettore.numero(v);
  EXPECT_EQ(lettore.posizione().colonna, 23);
  lettore.testo(campo);
  EXPECT_EQ(lettore.posizione().riga, 3);
  lettore.testo(campo);
  EXPECT_EQ(lettore.posizione().riga, 4);
  EXPECT_EQ(campo, "x");
  EXPECT_FALSE(fallita);
}

TEST(LettoreCampiFile, OpensAFileAndFailsOnAMissingOne) {
  TempFolder cartella;
  write_file(cartella / "d.txt", "uno,2\r\n");
  bool fallita = false;
  LettoreCampi lettore(fallita);
  ASSERT_TRUE(lettore.apri(cartella / "d.txt"));
  EXPECT_TRUE(lettore.aperto());
  std::string campo;
  lettore.testo(campo);
  EXPECT_EQ(campo, "uno");
  lettore.chiudi();
  EXPECT_FALSE(lettore.aperto());
  EXPECT_FALSE(fallita);
  EXPECT_FALSE(lettore.apri(cartella / "manca.txt"));
  EXPECT_TRUE(fallita) << "opening a missing description sets the failure state";
  EXPECT_FALSE(lettore.apri(cartella.path())) << "a folder is not a description";
}

}  // namespace
