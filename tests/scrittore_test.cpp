// The buffered writer: whatever mix of fields and blocks it is handed, the
// file holds the same bytes in the same order, at the end of the file or from
// a place of its own, across every buffer it fills (each one written up to a
// chunk boundary of the file, the rest carried over).
#include "model/scrittore.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "model/file_sistema.h"
#include "tests/support/files.h"
#include "tools/system/temp_folder.h"

namespace {

// Feeds the writer, and the expected text beside it, some megabytes of
// fields, in-place runs and blocks of every size up to more than a buffer,
// from a fixed sequence so that every failure repeats.
void feed(Scrittore& s, std::string& expected) {
  uint32_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return seed >> 8;
  };
  while (expected.size() < (size_t{3} << 20)) {
    const uint32_t kind = next() % 5;
    const auto value = static_cast<uint8_t>(next());
    if (kind == 0) {
      s.u8(value);
      expected.push_back(static_cast<char>(value));
    } else if (kind == 1) {
      s.u16(static_cast<uint16_t>(value * 257));
      expected.append(2, static_cast<char>(value));
    } else if (kind == 2) {
      // A field laid in place, up to the room a full buffer leaves.
      const size_t n = 1 + next() % (Scrittore::capienza - Scrittore::pagina);
      std::memset(s.spazio(n), value, n);
      expected.append(n, static_cast<char>(value));
    } else {
      // A block, now and then longer than the whole buffer.
      const size_t n = kind == 3 ? next() % 9000 : next() % (Scrittore::capienza + 70000);
      const std::string block(n, static_cast<char>(value));
      s.byte(block.data(), block.size());
      expected += block;
    }
  }
}

TEST(Scrittore, EveryByteArrivesInOrderAcrossBuffersAtTheEndOfTheFile) {
  TempFolder folder;
  std::string expected;
  {
    file_sistema::FileNuovo file;
    ASSERT_TRUE(file.apri(folder / "out.bin"));
    {
      Scrittore s(file);
      feed(s, expected);
      ASSERT_TRUE(s.svuota());
    }
    ASSERT_TRUE(file.conferma());
  }
  EXPECT_TRUE(read_file(folder / "out.bin") == expected);
}

// Two writers into one file, each from a place that is no page boundary, as
// the two series of the line file are written.
TEST(Scrittore, TwoWritersFromTheirOwnPlacesFillOneFile) {
  TempFolder folder;
  std::string first, second;
  {
    file_sistema::FileNuovo file;
    ASSERT_TRUE(file.apri(folder / "out.bin"));
    {
      Scrittore a(file, 0);
      feed(a, first);
      Scrittore b(file, first.size());
      b.u8(7);
      second.push_back(7);
      feed(b, second);
      ASSERT_TRUE(a.svuota());
      ASSERT_TRUE(b.svuota());
    }
    ASSERT_TRUE(file.conferma());
  }
  EXPECT_TRUE(read_file(folder / "out.bin") == first + second);
}

// A writer from a place at or near a chunk boundary or a page boundary: its
// first chunk is anything from one byte to a whole one, and its last fields
// before the boundary may not fit in front of it.
TEST(Scrittore, AWriterFromAPlaceNearAChunkBoundaryKeepsEveryByte) {
  constexpr size_t chunk = Scrittore::capienza;
  constexpr size_t page = Scrittore::pagina;
  for (const size_t place :
       {size_t{1}, page - 1, page, chunk - 3, chunk - 1, chunk, chunk + 1, 2 * chunk - page + 5}) {
    SCOPED_TRACE(place);
    TempFolder folder;
    std::string expected(place, '\0');
    {
      file_sistema::FileNuovo file;
      ASSERT_TRUE(file.apri(folder / "out.bin"));
      {
        Scrittore s(file, place);
        for (uint32_t i = 0; expected.size() < place + 3 * chunk; ++i) {
          s.i32(static_cast<int32_t>(i));
          expected.append({static_cast<char>(i), static_cast<char>(i >> 8),
                           static_cast<char>(i >> 16), static_cast<char>(i >> 24)});
          std::memset(s.spazio(11), 0x5A, 11);
          expected.append(11, 0x5A);
        }
        ASSERT_TRUE(s.svuota());
      }
      ASSERT_TRUE(file.conferma());
    }
    EXPECT_TRUE(read_file(folder / "out.bin") == expected);
  }
}

}  // namespace
