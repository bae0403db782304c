#include <gtest/gtest.h>

#include "model/numeri.h"
#include "tests/cells_fixture.h"

namespace {

class MemoMontagna : public CellsFixture {
 protected:
  void SetUp() override { make_cells(300); }
  // Records a mountain line; returns the type as the recorder left it.
  int32_t registra(int32_t inizio, int32_t fine, int32_t tipo) {
    form.memo_montagna(inizio, fine, tipo);
    return tipo;
  }
};

TEST_F(MemoMontagna, StretchWithMarkersThenAFollowingStretch) {
  place(207, segnale, 42);
  auto attese = form.tratti;
  for (int i = 200; i <= 239; ++i) {
    attese[i].tipo_montagna = 2;
    if ((i - 200 + 1) % 4 == 0 && i != 207) attese[i].tipo = montagna;
  }
  // Starts 100 m after the previous end: type 3, no markers asked for.
  for (int i = 242; i <= 259; ++i) attese[i].tipo_montagna = 3;

  EXPECT_EQ(registra(10000, 12000, 12), 2);
  EXPECT_EQ(registra(12100, 13000, 1), 3);

  EXPECT_EQ(cell_differences(attese, form.tratti), "")
      << "cells 200 to 239 of type 2 with markers on 203, 207, ..., 239 except the signal's "
         "cell; cells 242 to 259 of type 3";
  EXPECT_EQ(form.codice_errore, 0);
  EXPECT_EQ(form.numero_montagne, 2);
  EXPECT_EQ(form.montagne_inizio[1], 10000);
  EXPECT_EQ(form.montagne_fine[1], 12000);
  EXPECT_EQ(form.montagne_inizio[2], 12100);
  EXPECT_EQ(form.montagne_fine[2], 13000);
}

TEST_F(MemoMontagna, StretchCloseToThePreviousEndTakesType3) {
  struct Caso {
    int32_t inizio;
    int32_t tipo;
  } casi[] = {{12150, 3}, {12151, 5}, {11000, 3}, {12100, 3}};
  for (auto c : casi) {
    make_cells(300);
    form.numero_montagne = 0;
    registra(10000, 12000, 4);
    EXPECT_EQ(registra(c.inizio, 14000, 15), c.tipo) << "second stretch from " << c.inizio;
    EXPECT_EQ(cell(270).tipo_montagna, c.tipo) << "second stretch from " << c.inizio;
    EXPECT_EQ(cell(indice_di(c.inizio) + 3).tipo, montagna)
        << "second stretch from " << c.inizio << ": the marker request stays";
  }
  // The first stretch has nothing before it, even from position 0.
  make_cells(300);
  form.numero_montagne = 0;
  EXPECT_EQ(registra(0, 1000, 7), 7);
}

TEST_F(MemoMontagna, OnlyCellsThatExistAreWritten) {
  make_cells(20);
  auto attese = form.tratti;
  for (int i = 0; i <= 20; ++i) {
    attese[i].tipo_montagna = 4;
    if ((i + 1) % 4 == 0) attese[i].tipo = montagna;  // counted from cell 0
  }
  registra(-500, 2000, 14);
  EXPECT_EQ(cell_differences(attese, form.tratti), "");
  EXPECT_EQ(form.montagne_inizio[1], -500) << "the list keeps the stretch as read";
  EXPECT_EQ(form.montagne_fine[1], 2000);
}

TEST_F(MemoMontagna, EmptyStretchIsListedButWritesNoCell) {
  auto prima = form.tratti;
  registra(1000, 1000, 2);  // first cell 20, last cell 19
  EXPECT_EQ(cell_differences(prima, form.tratti), "");
  EXPECT_EQ(form.numero_montagne, 1);
}

TEST_F(MemoMontagna, EightyFirstStretchIsRefusedBeforeAnythingChanges) {
  for (int32_t n = 0; n < 80; ++n) registra(n * 1000, n * 1000 + 500, 1);
  ASSERT_EQ(form.codice_errore, 0) << "80 stretches fit the list";
  auto prima = form.tratti;
  auto inizi = form.montagne_inizio;
  auto fini = form.montagne_fine;

  EXPECT_EQ(registra(90000, 95000, 12), 12) << "the type is left as read";

  EXPECT_EQ(form.codice_errore, 27);
  EXPECT_EQ(form.numero_montagne, 80);
  EXPECT_EQ(form.montagne_inizio, inizi);
  EXPECT_EQ(form.montagne_fine, fini);
  EXPECT_EQ(cell_differences(prima, form.tratti), "");
}

}  // namespace
