// End-to-end runs of the real package program in a temporary folder.
#include <gtest/gtest.h>

#include "tests/pacchetto_prova.h"

namespace {

TEST(PacchettoE2e, UnPacchettoTroppoCortoSiFermaCon1252ESenzaScrivere) {
  Pacchetto pacchetto;
  pacchetto.altera = [](std::string& byte) { byte.resize(contenitore::inizio_record - 1); };
  pacchetto.preesistenti = {{"vecchio.txt", "resta"}};
  Esecuzione e = esegui_pacchetto(pacchetto);
  EXPECT_EQ(e.stato, 1);
  EXPECT_EQ(e.errori, "Attendere\n Errore n. 1252\n");
  EXPECT_EQ(e.dopo, e.prima) << "a damaged package must leave the folder as it was";
}

}  // namespace
