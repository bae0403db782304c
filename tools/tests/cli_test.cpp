// The command itself: help, version and bad usage.
#include <gtest/gtest.h>

#include "tools/tests/strumenti_aiuti.h"

namespace {

// Asks for the help of each subcommand in both forms and compares the texts, so the two cannot
// drift apart.
TEST(Command, HelpForTheCommandAndEachSubcommand) {
  auto aiuto = prova::scenario({"--help"});
  EXPECT_EQ(aiuto.stato, 0);
  for (const char* sub : {"pack", "list", "extract", "compile", "check", "dump", "plot"}) {
    // The blanks around the name match it as an entry in the list, not as part of a longer word.
    EXPECT_NE(aiuto.uscita.find(std::string("  ") + sub + " "), std::string::npos)
        << "the help lists " << sub;
    auto a = prova::scenario({"help", sub});
    auto b = prova::scenario({sub, "--help"});
    EXPECT_EQ(a.stato, 0);
    EXPECT_EQ(b.stato, 0);
    EXPECT_NE(a.uscita.find(std::string("Usage: scenario ") + sub), std::string::npos) << a.uscita;
    EXPECT_EQ(a.uscita, b.uscita) << "help " << sub << " and " << sub << " --help agree";
  }
  // An unknown topic is a usage fault.
  EXPECT_EQ(prova::scenario({"help", "nessuno"}).stato, 2);
}

TEST(Command, VersionAndBadUsage) {
  auto versione = prova::scenario({"--version"});
  EXPECT_EQ(versione.stato, 0);
  // With position 0, rfind can match at the start alone, which makes this a prefix test.
  EXPECT_EQ(versione.uscita.rfind("scenario ", 0), 0u) << versione.uscita;
  auto esito =
      prova::scenario({"pack", "--target", "dos", "-o", "x", "--route", "a", "--train", "b", "f"});
  EXPECT_EQ(esito.stato, 2);
  EXPECT_EQ(esito.uscita, "") << "errors go to standard error";
  EXPECT_NE(esito.errori.find("--target"), std::string::npos);
  // Each format is an option of dump, but the two together are refused.
  EXPECT_EQ(prova::scenario({"dump", "--json", "--csv", "x.sim"}).stato, 2);
  EXPECT_EQ(prova::scenario({"list"}).stato, 2);
  // The arguments are in order here; the package cannot be opened, hence 1 and not 2.
  EXPECT_EQ(prova::scenario({"list", "/nonexistent/package"}).stato, 1);
}

}  // namespace
