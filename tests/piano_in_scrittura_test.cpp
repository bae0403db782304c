// The compiled line file written while the plan is built: the same bytes as
// the writer that runs after the reading, or else nothing left behind.
#include "model/piano_in_scrittura.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "model/form1.h"
#include "model/passi_piano.h"
#include "tests/aiuti.h"
#include "tests/linea_lunga.h"
#include "tests/support/bytes.h"
#include "tests/support/files.h"

namespace {

class Piano : public ::testing::Test {
 protected:
  // A writer that starts whatever the size of the plan.
  PianoInScrittura& piano(int32_t punti_minimi = 0) {
    piano_.emplace(s.form.profilo, destinazione, punti_minimi);
    s.form.profilo.osserva(&*piano_);
    return *piano_;
  }
  void chiudi() {
    s.form.profilo.osserva(nullptr);
    piano_.reset();
  }
  ~Piano() override { s.form.profilo.osserva(nullptr); }

  ScenarioProva s;
  const std::string destinazione = s.cartella / "Linea_linea.dat";
  std::optional<PianoInScrittura> piano_;
};

TEST_F(Piano, UnPianoLettoFinoInFondoVaNelFileMentreCresce) {
  PianoInScrittura& p = piano();
  Profilo& profilo = s.form.profilo;
  profilo.crea(5);
  profilo.avvia();
  profilo.estendi(3, PassoDritto{});  // (0, 2) and (0, 3); points 4 and 5 stay empty
  p.completo(profilo.prossimo());
  ASSERT_TRUE(p.attendi());
  ASSERT_TRUE(p.conferma());
  const std::string zero_reale = bytes_of({5, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  EXPECT_EQ(read_file(destinazione),
            bytes_of({2, 0, 0, 0, 2, 0, 0, 0}) + zero_reale + zero_reale + bytes_of({0, 0, 0, 0}) +
                bytes_of({2, 0, 0, 0, 2, 0, 1, 0}) +
                bytes_of({5, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x40}) +
                bytes_of({5, 0, 0, 0, 0, 0, 0, 0, 0x08, 0x40}) + bytes_of({0, 0, 0, 0}));
  chiudi();
  EXPECT_EQ(folder_entries(s.cartella.path()), std::vector<std::string>{"Linea_linea.dat"});
}

// The longest plan, kept by its runs alone as the package program keeps it:
// its blocks go round the writer's ring more than once.
TEST(PianoLungo, HaIByteDelloScrittoreInSequenza) {
  struct Caso {
    const char* cosa;
    int32_t passi;  // runs before the last straight
    int pausa_ms;
  } casi[] = {
      // The writer catches up and waits for the runs in the middle of a block.
      {"in many runs with pauses", 29, 2},
      // The posing thread runs ahead of the writer and waits for room.
      {"in one run", 1, 0},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.cosa);
    ScenarioProva s;
    const std::string destinazione = s.cartella / "Linea_linea.dat";
    Profilo& profilo = s.form.profilo;
    profilo.rimanda_i_punti(true);
    PianoInScrittura p(profilo, destinazione, 0);
    profilo.osserva(&p);
    profilo.crea(1007000);
    profilo.avvia();
    for (int32_t k = 1; k <= c.passi; ++k) {
      profilo.estendi(1000000 / c.passi * k, PassoCurvo{k % 2 ? 0.001 : -0.003});
      std::this_thread::sleep_for(std::chrono::milliseconds(c.pausa_ms));
    }
    profilo.estendi(1006998, PassoDritto{});
    p.completo(profilo.prossimo());
    ASSERT_TRUE(p.attendi());
    ASSERT_TRUE(p.conferma());
    profilo.osserva(nullptr);
    EXPECT_FALSE(profilo.punti_posati()) << "the writer needed no point in memory";
    const std::string file = read_file(destinazione);
    EXPECT_EQ(file.size(), 2 * (8 + 10 * size_t{1006997} + 4));
    profilo.posa_i_punti();
    EXPECT_TRUE(file == s.scritto_da(&Form1::scrivi_profilo))
        << "the two writers lay different bytes";
  }
}

// The package program starts the writer before it knows the route's name,
// and names the file when the driver starts.
TEST_F(Piano, UnoScrittoreAvviatoSenzaNomeScriveDoveGliSiDiceDopo) {
  piano_.emplace(s.form.profilo, std::string());
  std::this_thread::sleep_for(std::chrono::milliseconds(5));  // its threads wait meanwhile
  piano_->destina(destinazione);
  s.form.profilo.osserva(&*piano_);
  Profilo& profilo = s.form.profilo;
  profilo.crea(300000);
  profilo.avvia();
  profilo.estendi(299998, PassoCurvo{0.0004});
  piano_->completo(profilo.prossimo());
  ASSERT_TRUE(piano_->attendi());
  ASSERT_TRUE(piano_->conferma());
  EXPECT_TRUE(read_file(destinazione) == s.scritto_da(&Form1::scrivi_profilo))
      << "the two writers lay different bytes";
  chiudi();
  EXPECT_EQ(folder_entries(s.cartella.path()), std::vector<std::string>{"Linea_linea.dat"});
}

TEST_F(Piano, UnPianoFinitoAltroveNonSiScriveELasciaTuttoComEra) {
  struct Caso {
    const char* cosa;
    int32_t fine;  // the last point computed; -1: the plan is never started
  } casi[] = {
      {"the plan ends early (an error exit)", 150000},
      {"a curve runs to the last point", 300000},
      {"no plan is started", -1},
  };
  for (const Caso& c : casi) {
    write_file(destinazione, "il file di prima");
    PianoInScrittura& p = piano();
    Profilo& profilo = s.form.profilo;
    profilo.crea(300000);
    if (c.fine >= 0) {
      profilo.avvia();
      profilo.estendi(c.fine, PassoCurvo{0.0004});
    }
    p.completo(profilo.prossimo());
    EXPECT_FALSE(p.attendi()) << c.cosa << ": the usual writer is left to lay it";
    chiudi();
    EXPECT_EQ(folder_entries(s.cartella.path()), std::vector<std::string>{"Linea_linea.dat"})
        << c.cosa << ": no temporary file stays";
    EXPECT_EQ(read_file(destinazione), "il file di prima") << c.cosa;
  }
}

TEST_F(Piano, AbbandonatoAMetaNonLasciaNulla) {
  write_file(destinazione, "il file di prima");
  PianoInScrittura& p = piano();
  Profilo& profilo = s.form.profilo;
  profilo.crea(300000);
  profilo.avvia();
  profilo.estendi(200000, PassoDritto{});
  p.abbandona();  // as the error stop does, before the plan is complete
  profilo.estendi(299998, PassoDritto{});
  chiudi();
  EXPECT_EQ(folder_entries(s.cartella.path()), std::vector<std::string>{"Linea_linea.dat"});
  EXPECT_EQ(read_file(destinazione), "il file di prima");
}

TEST_F(Piano, UnPianoCortoOUnaDestinazioneRifiutataSonoLasciatiAlloScrittoreInSequenza) {
  {
    PianoInScrittura& p = piano(PianoInScrittura::punti_minimi_abituali);
    s.form.profilo.crea(PianoInScrittura::punti_minimi_abituali - 2);
    s.form.profilo.avvia();
    s.form.profilo.estendi(PianoInScrittura::punti_minimi_abituali - 4, PassoDritto{});
    p.completo(s.form.profilo.prossimo());
    EXPECT_FALSE(p.attendi()) << "a short plan starts no writer";
    chiudi();
    EXPECT_TRUE(folder_entries(s.cartella.path()).empty());
  }
  {
    std::filesystem::create_directory(destinazione);
    PianoInScrittura& p = piano();
    s.form.profilo.crea(1000);
    s.form.profilo.avvia();
    s.form.profilo.estendi(998, PassoDritto{});
    p.completo(s.form.profilo.prossimo());
    EXPECT_FALSE(p.attendi()) << "a folder is not replaced";
    chiudi();
    EXPECT_EQ(folder_entries(s.cartella.path()), std::vector<std::string>{"Linea_linea.dat"});
  }
}

// Through the driver: a long line is written beside its reading; when the
// plan ends otherwise the usual writer lays it. Either way the file holds
// the bytes the usual writer lays.
TEST(PianoNelDriver, LaLineaLungaHaIByteDelloScrittoreInSequenza) {
  const DescrizioniGenerate d = genera_linea_lunga(300);
  struct Caso {
    const char* cosa;
    std::string prima_delle_pendenze;
    std::vector<std::string> fermate;
    std::vector<std::string> cartella;
  } casi[] = {
      {"read to its end", "", {}, {"Lunga_T1000.dat", "Lunga_T1000.sim", "Lunga_linea.dat"}},
      {"a curve without a class digit ends the plan early",
       "curvad9, 150500, 300\r\n",
       {" Errore n. 103"},
       {"Lunga_T1000-.txt", "Lunga_T1000.dat", "Lunga_T1000.sim", "Lunga_linea.dat"}},
      {"a curve runs to the last point",
       "curvad3, 299600, 20000\r\n",
       {},
       {"Lunga_T1000.dat", "Lunga_T1000.sim", "Lunga_linea.dat"}},
  };
  // The driver's own writer, and one started ahead as the package program
  // does, before the route's name is known, with the plan's points put off.
  for (const bool pronto : {false, true}) {
    for (const Caso& c : casi) {
      SCOPED_TRACE(std::string(c.cosa) + (pronto ? ", a writer started ahead" : ""));
      std::string linea = d.linea;
      linea.insert(linea.find("[pendenze]"), c.prima_delle_pendenze);
      ScenarioProva s("Lunga", "T1000");
      s.descrizioni(linea, d.treno);
      std::optional<PianoInScrittura> avviato;
      if (pronto) {
        s.form.piano_pronto = &avviato.emplace(s.form.profilo, std::string());
        s.form.profilo.rimanda_i_punti(true);
      }
      s.form.memorizza_percorso(1);
      EXPECT_EQ(s.piattaforma.stops, c.fermate);
      const std::string file = read_file(s.form.percorso_linea_dat());
      if (pronto) {
        EXPECT_EQ(s.form.profilo.punti_posati(), !c.prima_delle_pendenze.empty())
            << "the points are laid in memory only for the usual writer";
        s.form.profilo.posa_i_punti();
      }
      EXPECT_EQ(file.substr(0, 8), bytes_of({2, 0, 0, 0, 2, 0, 0, 0}));
      EXPECT_TRUE(file == s.scritto_da(&Form1::scrivi_profilo))
          << "the two writers lay different bytes";
      EXPECT_EQ(folder_entries(s.cartella.path()), c.cartella) << "no temporary file stays";
      if (pronto) {
        EXPECT_EQ(s.form.piano_pronto, nullptr) << "the driver takes the writer started ahead";
        EXPECT_EQ(avviato->attendi(), c.fermate.empty() && c.prima_delle_pendenze.empty())
            << "the writer started ahead wrote the file of a line read to its end";
      }
    }
  }
}

}  // namespace
