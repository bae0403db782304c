#include <gtest/gtest.h>

#include "tests/cells_fixture.h"

namespace {

// The numbers of a signal line, in the order of the line.
struct Segnale {
  int32_t posizione, sx, s1, s2, s3, rapp, dx, d1, d2, d3, tempo;
};

class MemoSegnale : public CellsFixture {
 protected:
  void SetUp() override { make_cells(60); }
  // Records the signal; returns the tempo as the recorder left it.
  int32_t registra(Segnale s) {
    form.memo_segnale(s.posizione, s.sx, s.s1, s.s2, s.s3, s.rapp, s.dx, s.d1, s.d2, s.d3, s.tempo);
    return s.tempo;
  }
};

// "segnale,    2050,   2, 4, 1,  1, 0,    2,  2,1,1, 0"
constexpr Segnale campione{2050, 2, 4, 1, 1, 0, 2, 2, 1, 1, 0};

TEST_F(MemoSegnale, SampleSignalFillsCell42AndItsApproachCodes) {
  // An approach cell keeps its own kind and values; only its code is replaced.
  place(40, indicatore_vmax, 2929);
  cell(40).codice_avvicinamento = 61;
  auto attese = form.tratti;
  attese[42].tipo = segnale;
  attese[42].valore_1 = 42;
  attese[42].valore_2 = 11;
  attese[42].valore_3 = 11;
  attese[42].valore_4 = 8;
  attese[40].codice_avvicinamento = 81;
  attese[38].codice_avvicinamento = 82;
  attese[36].codice_avvicinamento = 83;
  attese[34].codice_avvicinamento = 84;

  registra(campione);

  EXPECT_EQ(form.codice_errore, 0);
  EXPECT_EQ(cell_differences(attese, form.tratti), "");
}

TEST_F(MemoSegnale, ApproachCodesComeFromTheAspect) {
  struct Caso {
    int32_t sx, dx;
    uint8_t primo;
  } casi[] = {{1, 3, 61}, {2, 2, 81}, {0, 0, 1}, {30, 0, 133}};  // 901 keeps its low 8 bits
  for (auto c : casi) {
    make_cells(60);
    registra({2050, c.sx, 0, 0, 0, 0, c.dx, 0, 0, 0, 0});
    for (int q = 1; q <= 4; ++q) {
      EXPECT_EQ(cell(42 - 2 * q).codice_avvicinamento, static_cast<uint8_t>(c.primo + q - 1))
          << "sx " << c.sx << ", dx " << c.dx << ": approach code " << q;
    }
  }
}

TEST_F(MemoSegnale, WaitingTimeIsRaisedAndKeptOnlyForAspectTwo) {
  struct Caso {
    int32_t sx, tempo;
    uint8_t tempo_segnale;
    int32_t tempo_dopo;
  } casi[] = {{2, 50, 101, 101}, {2, 1, 101, 101},  {2, 100, 101, 101}, {2, 101, 101, 101},
              {2, 0, 0, 0},      {2, 300, 44, 300}, {2, -5, 251, -5},   {1, 50, 0, 101}};
  for (auto c : casi) {
    make_cells(60);
    int32_t dopo = registra({2050, c.sx, 0, 0, 0, 0, 0, 0, 0, 0, c.tempo});
    EXPECT_EQ(cell(42).tempo_segnale, c.tempo_segnale) << "sx " << c.sx << ", tempo " << c.tempo;
    EXPECT_EQ(dopo, c.tempo_dopo) << "tempo " << c.tempo << " as handed back";
  }
}

TEST_F(MemoSegnale, ValuesKeepTheirLow16Bits) {
  registra({2050, 2, 4000, 1, 1, 7000, 2, 7, 1, 1, 0});
  EXPECT_EQ(cell(42).valore_1, -25529) << "40007 keeps its low 16 bits";
  EXPECT_EQ(cell(42).valore_4, 4472) << "70008 keeps its low 16 bits";
}

TEST_F(MemoSegnale, PositionGoesToTheNearestCellHalvesToEven) {
  struct Caso {
    int32_t posizione;
    int64_t cella;
  } casi[] = {{2025, 42}, {2050, 42}, {2075, 42}, {2100, 43}, {2125, 44}, {0, 1}, {24, 1}};
  for (auto c : casi) {
    make_cells(60);
    registra({c.posizione, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(cell(c.cella).tipo, segnale)
        << "position " << c.posizione << " belongs to cell " << c.cella;
  }
}

TEST_F(MemoSegnale, TakenCellRefusesWith16AndWritesNothing) {
  for (uint8_t tipo :
       {segnale, indicatore_vmax, fine_rallentamento, fermata, abbattimento, cartello_indicatore}) {
    make_cells(60);
    place(42, tipo, 5);
    auto prima = form.tratti;
    form.codice_errore = 0;
    registra(campione);
    EXPECT_EQ(form.codice_errore, 16) << "cell 42 holds kind " << int{tipo};
    EXPECT_EQ(cell_differences(prima, form.tratti), "") << "a refused signal writes nothing";
  }
}

TEST_F(MemoSegnale, MountainMarkerIsReplaced) {
  place(42, montagna);
  cell(42).tipo_montagna = 2;
  registra(campione);
  EXPECT_EQ(form.codice_errore, 0);
  EXPECT_EQ(cell(42).tipo, segnale);
  EXPECT_EQ(cell(42).tipo_montagna, 2) << "the stretch's type stays";
}

TEST_F(MemoSegnale, NothingIsWrittenBeforeTheFirstCell) {
  // At 100 m the signal is in cell 3: only the approach cell 1 exists.
  auto attese = form.tratti;
  attese[3].tipo = segnale;
  attese[3].valore_1 = 42;
  attese[3].valore_2 = 11;
  attese[3].valore_3 = 11;
  attese[3].valore_4 = 8;
  attese[1].codice_avvicinamento = 81;
  Segnale s = campione;
  s.posizione = 100;
  registra(s);
  EXPECT_EQ(cell_differences(attese, form.tratti), "");

  // -75 m still rounds to cell 0; -76 m lies before it and is refused.
  s.posizione = -75;
  registra(s);
  EXPECT_EQ(form.codice_errore, 0);
  EXPECT_EQ(cell(0).tipo, segnale);
  auto prima = form.tratti;
  s.posizione = -76;
  registra(s);
  EXPECT_EQ(form.codice_errore, 16) << "a signal before cell 0 is refused";
  EXPECT_EQ(cell_differences(prima, form.tratti), "");
}

}  // namespace
