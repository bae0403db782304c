// The payload container: names a Windows folder accepts, the writer's layout
// and refusals, and the reader's checks of a whole package.
#include "app/contenitore.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/package_run.h"

using contenitore::TipoNome;

namespace {

TEST(Contenitore, NomiCheUnaCartellaWindowsAccetta) {
  struct Caso {
    std::string nome;
    bool come_file;
    bool come_percorso;
  } casi[] = {
      {"Verona_Bologna_linea.txt", true, true},
      {"a", true, true},
      {std::string(99, 'x'), true, true},
      {"\xC8 l\xE0 gi\xF9.txt", true, true},  // 8-bit letters are fine
      {"", false, false},
      {std::string(100, 'x'), false, false},
      {"a/b", false, false},
      {"a\\b", false, false},
      {"a:b", false, false},
      {"a*b", false, false},
      {"a?b", false, false},
      {"a\"b", false, false},
      {"a<b", false, false},
      {"a>b", false, false},
      {"a|b", false, false},
      {"a\x1F", false, false},
      {"a\tb", false, false},
      {"nome.", false, false},
      {"nome ", false, false},
      {".", false, false},
      {"..", false, false},
      {".nascosto", true, true},
      // Device names are refused for carried files only: the route and train
      // names always stand inside longer file names.
      {"CON", false, true},
      {"con.txt", false, true},
      {"Nul.tar.gz", false, true},
      {"aux .txt", false, true},
      {"PRN", false, true},
      {"COM1", false, true},
      {"lpt9.dat", false, true},
      {"COM\xB9", false, true},
      {"CONSOLE.txt", true, true},
      {"COM0", true, true},
      {"LPT10", true, true},
      {"xCON", true, true},
  };
  for (const Caso& c : casi) {
    EXPECT_EQ(contenitore::nome_valido(c.nome, TipoNome::file), c.come_file)
        << "carried file name \"" << c.nome << "\"";
    EXPECT_EQ(contenitore::nome_valido(c.nome, TipoNome::percorso_o_treno), c.come_percorso)
        << "route or train name \"" << c.nome << "\"";
  }
}

// The bytes of a package, laid out by hand.
std::string a_mano(const std::string& programma, const std::string& percorso,
                   const std::string& treno,
                   const std::vector<std::pair<std::string, std::string>>& file) {
  std::string b = programma;
  b.resize(49999, '\0');
  auto campo = [&b](const std::string& nome) {
    b += nome;
    b.append(100 - nome.size(), '\0');
  };
  campo(percorso);
  campo(treno);
  for (const auto& [nome, contenuto] : file) {
    campo(nome);
    uint32_t n = static_cast<uint32_t>(contenuto.size());
    b += static_cast<char>(n & 0xFF);
    b += static_cast<char>((n >> 8) & 0xFF);
    b += static_cast<char>((n >> 16) & 0xFF);
    b += static_cast<char>((n >> 24) & 0xFF);
    b += contenuto;
  }
  return b;
}

TEST(Contenitore, IlPacchettoScrittoHaLaDisposizioneFissa) {
  std::string pacchetto;
  std::string errore;
  std::string lungo(300, 'z');
  ASSERT_TRUE(contenitore::scrivi_pacchetto(
      "\x7F"
      "ELF",
      "Verona_Bologna", "IR2255", {{"a.txt", "abc"}, {"b.txt", lungo}}, pacchetto, &errore))
      << errore;
  EXPECT_EQ(pacchetto, a_mano("\x7F"
                              "ELF",
                              "Verona_Bologna", "IR2255", {{"a.txt", "abc"}, {"b.txt", lungo}}));
  // 300 = 0x012C, little-endian after the second record's name field.
  EXPECT_EQ(pacchetto.substr(50199 + 104 + 3 + 100, 4), std::string("\x2C\x01\x00\x00", 4));
}

TEST(Contenitore, LoScrittoreRifiutaCioCheIlLettoreNonAccetterebbe) {
  struct Caso {
    const char* perche;
    std::string programma;
    std::string percorso;
    std::string treno;
    std::vector<contenitore::FileDaTrasportare> file;
  } casi[] = {
      {"a program of 49,999 bytes", std::string(49999, 'p'), "L", "T", {}},
      {"an empty route name", "p", "", "T", {}},
      {"a train name of 100 bytes", "p", "L", std::string(100, 't'), {}},
      {"a file name with a folder", "p", "L", "T", {{"../x.txt", "x"}}},
      {"a device name", "p", "L", "T", {{"AUX.txt", "x"}}},
      {"an empty file", "p", "L", "T", {{"vuoto.txt", ""}}},
  };
  for (const Caso& c : casi) {
    std::string pacchetto = "prima";
    std::string errore;
    EXPECT_FALSE(
        contenitore::scrivi_pacchetto(c.programma, c.percorso, c.treno, c.file, pacchetto, &errore))
        << "the writer must refuse " << c.perche;
    EXPECT_FALSE(errore.empty()) << c.perche << " needs a reason";
  }
  std::string pacchetto;
  EXPECT_TRUE(
      contenitore::scrivi_pacchetto(std::string(49998, 'p'), "L", "T", {}, pacchetto, nullptr))
      << "a program of 49,998 bytes still fits in front of the payload";
  EXPECT_EQ(pacchetto.size(), 50199u);
}

TEST(Contenitore, IlLettoreTrovaIRecordDelPacchettoDiEsempio) {
  // Four records whose contents are 2,470, 4,245, 3,281 and 3,800 bytes long
  // start at positions 50,200, 52,774, 57,123 and 60,508 counted from 1.
  std::vector<std::pair<std::string, std::string>> file = {
      {"Verona_Bologna_linea.txt", std::string(2470, 'l')},
      {"Verona_Bologna_IR2255-.txt", std::string(4245, 't')},
      {"Verona_Bologna_IR2255_rallentamenti.txt", std::string(3281, 'r')},
      {"Verona_Bologna_IR2255_scheda_treno.txt", std::string(3800, 's')},
  };
  std::string pacchetto = a_mano("stub", "Verona_Bologna", "IR2255", file);
  contenitore::Indice indice;
  contenitore::Danno danno;
  ASSERT_TRUE(contenitore::leggi_indice(pacchetto, indice, danno)) << danno.motivo;
  EXPECT_EQ(indice.percorso, "Verona_Bologna");
  EXPECT_EQ(indice.treno, "IR2255");
  const uint64_t posizioni_da_uno[] = {50200, 52774, 57123, 60508};
  ASSERT_EQ(indice.file.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(indice.file[i].nome, file[i].first);
    EXPECT_EQ(indice.file[i].inizio_record + 1, posizioni_da_uno[i]) << file[i].first;
    EXPECT_EQ(indice.file[i].inizio_contenuto, indice.file[i].inizio_record + 104);
    EXPECT_EQ(indice.file[i].lunghezza, file[i].second.size());
  }
  EXPECT_EQ(indice.file[3].inizio_contenuto + 3800, pacchetto.size());
}

TEST(Contenitore, UnPacchettoSenzaRecordNonEGuasto) {
  contenitore::Indice indice;
  contenitore::Danno danno;
  ASSERT_TRUE(contenitore::leggi_indice(a_mano("p", "L", "T", {}), indice, danno));
  EXPECT_TRUE(indice.file.empty());
}

TEST(Contenitore, IlLettoreRifiutaOgniPacchettoGuastoONonSicuro) {
  const std::string buono = a_mano("p", "L", "T", {{"a.txt", "abc"}});
  auto con_record = [](const std::string& record) { return a_mano("p", "L", "T", {}) + record; };
  struct Caso {
    const char* perche;
    std::string pacchetto;
    uint64_t posizione;
  } casi[] = {
      {"a file shorter than 50,199 bytes", buono.substr(0, 50198), 50198},
      {"an empty route name", a_mano("p", "", "T", {}), 49999},
      {"a train name field without a zero byte",
       a_mano("p", "L", "", {}).replace(50099, 100, std::string(100, 't')), 50099},
      {"a route name with a folder", a_mano("p", "../L", "T", {}), 49999},
      {"a record cut short in its name", buono.substr(0, 50199 + 99), 50199},
      {"a record cut short in its length", buono.substr(0, 50199 + 103), 50199},
      {"a record cut short in its content", buono.substr(0, buono.size() - 1), 50199},
      {"a content length of 0", con_record(raw_record("a.txt", 0, "")), 50199},
      {"a negative content length", con_record(raw_record("a.txt", -1, "abc")), 50199},
      {"an empty file name", con_record(raw_record("", 3, "abc")), 50199},
      {"a file name field without a zero byte",
       con_record(raw_record(std::string(100, 'n'), 3, "abc")), 50199},
      {"a file name with a folder", con_record(raw_record("../a.txt", 3, "abc")), 50199},
      {"a device name", con_record(raw_record("CON.txt", 3, "abc")), 50199},
      {"a bad second record", buono + raw_record("b.txt", 3, "ab"), 50199 + 104 + 3},
  };
  for (const Caso& c : casi) {
    contenitore::Indice indice;
    contenitore::Danno danno;
    EXPECT_FALSE(contenitore::leggi_indice(c.pacchetto, indice, danno))
        << "the reader must refuse " << c.perche;
    EXPECT_EQ(danno.posizione, c.posizione) << "where the damage of " << c.perche << " is";
    EXPECT_FALSE(danno.motivo.empty()) << c.perche;
  }
}

}  // namespace
