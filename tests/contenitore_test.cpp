// The payload container: names a Windows folder accepts, the writer's layout
// and refusals, and the reader's checks of a whole package.
#include "app/contenitore.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/package_run.h"

using contenitore::TipoNome;

namespace {

// A name takes 1 to 99 bytes, because its 100-byte field in the package must keep at least one
// zero byte after it: 99 letters pass and 100 fail. On top of that come the Windows rules: no
// separators, wildcards or control characters, and no dot or space at the end, though a dot in
// front is fine.
TEST(Contenitore, NamesAWindowsFolderAccepts) {
  struct Case {
    std::string name;
    bool as_file;
    bool as_route;
  } cases[] = {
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
  // Every name goes through both kinds of check, and the two answers differ only in the device
  // name rows. A device name counts in any letter case and with any extension, so con.txt and
  // Nul.tar.gz are refused as files, while COM0, LPT10 and CONSOLE.txt only resemble one.
  for (const Case& c : cases) {
    EXPECT_EQ(contenitore::nome_valido(c.name, TipoNome::file), c.as_file)
        << "carried file name \"" << c.name << "\"";
    EXPECT_EQ(contenitore::nome_valido(c.name, TipoNome::percorso_o_treno), c.as_route)
        << "route or train name \"" << c.name << "\"";
  }
}

// The bytes of a package, laid out by hand.
std::string by_hand(const std::string& program, const std::string& route, const std::string& train,
                    const std::vector<std::pair<std::string, std::string>>& files) {
  // The bytes are put together here without calling the writer, so that writer and reader are each
  // compared with the layout itself and not with one another.
  std::string b = program;
  // Fills up with zeros to the fixed start of the route field. A program longer than 49,999 bytes
  // would be cut here without notice.
  b.resize(49999, '\0');
  // The name may have at most 100 bytes: the padding count is unsigned and would wrap to a huge
  // number for a longer one. An empty name gives 100 zero bytes, which the refusal cases use.
  auto name_field = [&b](const std::string& name) {
    b += name;
    b.append(100 - name.size(), '\0');
  };
  // The route field starts at 49,999 and the train field at 50,099, so the first record starts at
  // 50,199. Nothing in the bytes marks the fields, only their position tells them apart.
  name_field(route);
  name_field(train);
  for (const auto& [name, content] : files) {
    name_field(name);
    // Four bytes, lowest first, written one at a time so that the result does not depend on the
    // machine's byte order. 3,800 is 0x0ED8 and becomes D8 0E 00 00.
    uint32_t n = static_cast<uint32_t>(content.size());
    b += static_cast<char>(n & 0xFF);
    b += static_cast<char>((n >> 8) & 0xFF);
    b += static_cast<char>((n >> 16) & 0xFF);
    b += static_cast<char>((n >> 24) & 0xFF);
    b += content;
  }
  return b;
}

TEST(Contenitore, WrittenPackageHasTheFixedLayout) {
  std::string package;
  std::string error;
  // Longer than 255 bytes, so the length needs its second byte. With "abc" alone, a writer that
  // stored only the lowest byte would still pass.
  std::string long_content(300, 'z');
  // The program literal is split after \x7F because a hex escape takes in every hex digit that
  // follows, and the E of ELF would become part of it.
  ASSERT_TRUE(contenitore::scrivi_pacchetto(
      "\x7F"
      "ELF",
      "Verona_Bologna", "IR2255", {{"a.txt", "abc"}, {"b.txt", long_content}}, package, &error))
      << error;
  EXPECT_EQ(package,
            by_hand("\x7F"
                    "ELF",
                    "Verona_Bologna", "IR2255", {{"a.txt", "abc"}, {"b.txt", long_content}}));
  // 300 = 0x012C, little-endian after the second record's name field.
  EXPECT_EQ(package.substr(50199 + 104 + 3 + 100, 4), std::string("\x2C\x01\x00\x00", 4));
}

// The longest program has 49,998 bytes, one less than the start of the route field, so at least
// one padding byte always follows it. The cases stand on the wrong side of one limit each, so a
// refusal can have only that cause.
TEST(Contenitore, WriterRefusesWhatTheReaderWouldNotAccept) {
  struct Case {
    const char* why;
    std::string program;
    std::string route;
    std::string train;
    std::vector<contenitore::FileDaTrasportare> files;
  } cases[] = {
      {"a program of 49,999 bytes", std::string(49999, 'p'), "L", "T", {}},
      {"an empty route name", "p", "", "T", {}},
      {"a train name of 100 bytes", "p", "L", std::string(100, 't'), {}},
      {"a file name with a folder", "p", "L", "T", {{"../x.txt", "x"}}},
      {"a device name", "p", "L", "T", {{"AUX.txt", "x"}}},
      {"an empty file", "p", "L", "T", {{"vuoto.txt", ""}}},
  };
  for (const Case& c : cases) {
    std::string package = "before";
    std::string error;
    EXPECT_FALSE(
        contenitore::scrivi_pacchetto(c.program, c.route, c.train, c.files, package, &error))
        << "the writer must refuse " << c.why;
    // A refusal must also fill in the reason, not just return false.
    EXPECT_FALSE(error.empty()) << c.why << " needs a reason";
  }
  std::string package;
  // The error pointer may be null, as it is here in a call that succeeds.
  EXPECT_TRUE(
      contenitore::scrivi_pacchetto(std::string(49998, 'p'), "L", "T", {}, package, nullptr))
      << "a program of 49,998 bytes still fits in front of the payload";
  // 49,999 + 100 + 100: without files the package ends right after the two name fields, whatever
  // the program's length.
  EXPECT_EQ(package.size(), 50199u);
}

TEST(Contenitore, ReaderFindsTheRecordsOfTheSamplePackage) {
  // Four records whose contents are 2,470, 4,245, 3,281 and 3,800 bytes long
  // start at positions 50,200, 52,774, 57,123 and 60,508 counted from 1.
  std::vector<std::pair<std::string, std::string>> files = {
      {"Verona_Bologna_linea.txt", std::string(2470, 'l')},
      {"Verona_Bologna_IR2255-.txt", std::string(4245, 't')},
      {"Verona_Bologna_IR2255_rallentamenti.txt", std::string(3281, 'r')},
      {"Verona_Bologna_IR2255_scheda_treno.txt", std::string(3800, 's')},
  };
  std::string package = by_hand("stub", "Verona_Bologna", "IR2255", files);
  contenitore::Indice index;
  contenitore::Danno damage;
  ASSERT_TRUE(contenitore::leggi_indice(package, index, damage))
      << contenitore::testo_danno(damage.tipo);
  EXPECT_EQ(index.percorso, "Verona_Bologna");
  EXPECT_EQ(index.treno, "IR2255");
  // A record takes 104 bytes and its content, so the second one starts at 50,199 + 104 + 2,470 =
  // 52,773 counted from 0, which is 52,774 here.
  const uint64_t positions_from_one[] = {50200, 52774, 57123, 60508};
  ASSERT_EQ(index.file.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(index.file[i].nome, files[i].first);
    EXPECT_EQ(index.file[i].inizio_record + 1, positions_from_one[i]) << files[i].first;
    // The content follows 100 bytes of name and 4 of length.
    EXPECT_EQ(index.file[i].inizio_contenuto, index.file[i].inizio_record + 104);
    EXPECT_EQ(index.file[i].lunghezza, files[i].second.size());
  }
  // The last content ends exactly where the package does, at 60,507 + 104 + 3,800 = 64,411 bytes.
  EXPECT_EQ(index.file[3].inizio_contenuto + 3800, package.size());
}

TEST(Contenitore, APackageWithoutRecordsIsNotDamaged) {
  contenitore::Indice index;
  contenitore::Danno damage;
  // These are exactly 50,199 bytes, the smallest package the reader takes. The end of the file
  // right after the train field means an empty list, not a record cut short.
  ASSERT_TRUE(contenitore::leggi_indice(by_hand("p", "L", "T", {}), index, damage));
  EXPECT_TRUE(index.file.empty());
}

TEST(Contenitore, ReaderRefusesEveryDamagedOrUnsafePackage) {
  // 50,199 + 104 + 3 = 50,306 bytes. The cases cut it at chosen points: 99 bytes after the fixed
  // part is still inside the record's name, 103 is inside its length, and one byte less than the
  // whole is inside its content.
  const std::string good = by_hand("p", "L", "T", {{"a.txt", "abc"}});
  // raw_record is given the length apart from the content, so a case can state a length that does
  // not match the bytes that follow, such as 0, -1 or 3 before "ab".
  auto with_record = [](const std::string& record) { return by_hand("p", "L", "T", {}) + record; };
  using contenitore::TipoDanno;
  struct Case {
    const char* why;
    std::string package;
    // Counted from 0, the start of the name field or record at fault and not the byte where
    // reading stopped: all three cut records give 50,199. A file too short for the fixed part
    // gives its own size, 50,198.
    uint64_t position;
    TipoDanno kind;
  } cases[] = {
      {"a file shorter than 50,199 bytes", good.substr(0, 50198), 50198,
       TipoDanno::fine_prima_dei_record},
      {"an empty route name", by_hand("p", "", "T", {}), 49999, TipoDanno::nome_non_valido},
      {"a train name field without a zero byte",
       by_hand("p", "L", "", {}).replace(50099, 100, std::string(100, 't')), 50099,
       TipoDanno::nome_senza_zero},
      {"a route name with a folder", by_hand("p", "../L", "T", {}), 49999,
       TipoDanno::nome_non_valido},
      {"a record cut short in its name", good.substr(0, 50199 + 99), 50199,
       TipoDanno::record_corto_nel_nome},
      {"a record cut short in its length", good.substr(0, 50199 + 103), 50199,
       TipoDanno::record_corto_nella_lunghezza},
      {"a record cut short in its content", good.substr(0, good.size() - 1), 50199,
       TipoDanno::record_corto_nel_contenuto},
      {"a content length of 0", with_record(raw_record("a.txt", 0, "")), 50199,
       TipoDanno::lunghezza_non_positiva},
      {"a negative content length", with_record(raw_record("a.txt", -1, "abc")), 50199,
       TipoDanno::lunghezza_non_positiva},
      {"an empty file name", with_record(raw_record("", 3, "abc")), 50199,
       TipoDanno::nome_non_valido},
      {"a file name field without a zero byte",
       with_record(raw_record(std::string(100, 'n'), 3, "abc")), 50199, TipoDanno::nome_senza_zero},
      {"a file name with a folder", with_record(raw_record("../a.txt", 3, "abc")), 50199,
       TipoDanno::nome_non_valido},
      {"a device name", with_record(raw_record("CON.txt", 3, "abc")), 50199,
       TipoDanno::nome_non_valido},
      {"a bad second record", good + raw_record("b.txt", 3, "ab"), 50199 + 104 + 3,
       TipoDanno::record_corto_nel_contenuto},
  };
  for (const Case& c : cases) {
    contenitore::Indice index;
    contenitore::Danno damage;
    // In the last case the first record is in order and the package is still refused, with the
    // position of the second record, 50,306.
    EXPECT_FALSE(contenitore::leggi_indice(c.package, index, damage))
        << "the reader must refuse " << c.why;
    EXPECT_EQ(damage.posizione, c.position) << "where the damage of " << c.why << " is";
    EXPECT_EQ(damage.tipo, c.kind)
        << "what the damage of " << c.why << " is: " << contenitore::testo_danno(damage.tipo);
  }
}

}  // namespace
