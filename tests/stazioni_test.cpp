// Station lines of the train description: the record, the zone, the station
// mark and its approach codes, the spacing and the count of the stations.
#include <gtest/gtest.h>

#include "tests/cells_fixture.h"
#include "tests/train_fixture.h"

namespace {

// A station line with values 4 to 13 set to 4, value 5 and value 6 as given,
// and 7 to 13 set to 7 to 13, at 1 h 2 min 3 s.
std::string station_line(int32_t p, int kind, int32_t l, int value_5 = 0, int value_6 = 0,
                         const std::string& name = "NOME") {
  // The first three values are position, kind and zone length. After value 13 come hours, minutes
  // and seconds, then the name, which is put in as it stands so that a test can pass quotes or
  // line breaks.
  return "stazione, " + std::to_string(p) + ", " + std::to_string(kind) + ", " + std::to_string(l) +
         ", 4, " + std::to_string(value_5) + ", " + std::to_string(value_6) +
         ", 7, 8, 9, 10, 11, 12, 13, 1, 2, 3, " + name;
}

std::string numbered_name(int k) {
  std::string name = "S";
  name += std::to_string(k);
  return name;
}

class Stazioni : public TrainFixture {
 protected:
  // The cells as they should be: as before, but for a station mark and the
  // approach codes 81, 82, ... in the cells given.
  static std::vector<tratto> with_mark(std::vector<tratto> cells, int64_t mark, int32_t r,
                                       std::initializer_list<int64_t> codes) {
    // A negative mark means that no cell gets one. The cells came in by value, so the caller's
    // copy from before the reading stays unchanged for other comparisons.
    if (mark >= 0) {
      cells[static_cast<size_t>(mark)].tipo = fermata;
      cells[static_cast<size_t>(mark)].valore_1 = static_cast<int16_t>(r);
    }
    int q = 1;
    for (int64_t k : codes) {
      // The first cell listed gets 81, the next 82 and so on. The list therefore has to run from
      // the cell nearest the mark backwards.
      cells[static_cast<size_t>(k)].codice_avvicinamento = static_cast<uint8_t>(80 + q++);
    }
    return cells;
  }
};

TEST_F(Stazioni, SampleFirstStationFillsItsRecordMarkAndCodes) {
  make_cells(2460);
  const std::vector<tratto> before = form.tratti;
  read({"stazione,       0,  8,  300,  0, 3, 5,  1,1,0,  4,1,1,    1,  10,53, 0, PRIMA P.N."});
  EXPECT_EQ(form.codice_errore, 0);
  const stazione& s = form.tabella_stazioni[1];
  EXPECT_EQ(s.posizione, 0);
  EXPECT_EQ(s.tipo, 8);
  // Kind 8 takes the full length on both sides of the position, so 300 at position 0 gives -300 to
  // 300. Kind 12 would take only half on each side.
  EXPECT_EQ(s.inizio_zona, -300);
  EXPECT_EQ(s.fine_zona, 300);
  EXPECT_EQ(s.dato_4, 0);
  EXPECT_EQ(s.dato_5, 0) << "cleared: zone shorter than 600 m, and first station";
  EXPECT_EQ(s.dato_6, 0) << "cleared: kind 8, and first station";
  EXPECT_EQ(s.dato_7, 1);
  EXPECT_EQ(s.dato_8, 1);
  EXPECT_EQ(s.dato_9, 0);
  EXPECT_EQ(s.dato_10, 4);
  EXPECT_EQ(s.dato_11, 1);
  EXPECT_EQ(s.dato_12, 1);
  EXPECT_EQ(s.dato_13, 1);
  EXPECT_EQ(s.orario, 39180) << "10 h 53 min 0 s";
  EXPECT_EQ(s.nome, "PRIMA P.N.");
  // Mark in cell 300 / 50 - 1 = 5, codes 81, 82, 83 in cells 4, 3, 2; the
  // fourth would be cell 1, which is left alone.
  EXPECT_EQ(cell_differences(Stazioni::with_mark(before, 5, 1, {4, 3, 2}), form.tratti), "");
}

// The rows show three shapes of zone. Kinds 12, 24, 25 and 255 take half the length on each side:
// 20000 with 400 gives 19800 to 20200. Kind 7 takes the whole length on each side. Kinds 5 and 6
// take the whole length before the position and a fixed 150 m after it, so their end is 1150 for
// both 300 and 800.
TEST_F(Stazioni, ZoneMarkAndCodesFollowTheKind) {
  struct Case {
    int kind;
    int32_t p, l;
    int value_6;
    int32_t zone_start, zone_end;
    int64_t mark;  // -1: no mark
    std::vector<int64_t> codes;
  } cases[] = {
      {12, 20000, 400, 0, 19800, 20200, 403, {402, 401, 400, 399}},
      {5, 1000, 300, 0, 700, 1150, 22, {}},
      {6, 1000, 800, 0, 200, 1150, 22, {}},
      {7, 5000, 500, 0, 4500, 5500, 109, {108, 107, 106, 105}},
      {12, 5000, 500, 1, 4750, 5300, 105, {104, 103, 102, 101}},  // value 6 adds 50 m
      {24, 3000, 0, 0, 3000, 3000, 59, {58, 57, 56, 55}},
      {12, 150, 100, 0, 100, 200, 3, {2}},  // codes in cells 1 and below are left out
      {25, 2600, 300, 0, 2450, 2750, -1, {}},
      {255, 2600, 300, 1, 2450, 2800, -1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("kind " + std::to_string(c.kind) + " at " + std::to_string(c.p));
    make_cells(2460);
    const std::vector<tratto> before = form.tratti;
    read({station_line(c.p, c.kind, c.l, 0, c.value_6)});
    EXPECT_EQ(form.codice_errore, 0);
    EXPECT_EQ(form.tabella_stazioni[1].inizio_zona, c.zone_start);
    EXPECT_EQ(form.tabella_stazioni[1].fine_zona, c.zone_end);
    std::vector<tratto> cells = before;
    // The mark follows the end of the zone, including the 50 m from value 6: 5300 / 50 - 1 = 105.
    // Kinds 25 and 255 set neither mark nor codes, and kinds 5 and 6 set a mark without codes.
    if (c.mark >= 0) {
      cells[static_cast<size_t>(c.mark)].tipo = fermata;
      cells[static_cast<size_t>(c.mark)].valore_1 = 1;
    }
    for (size_t q = 0; q < c.codes.size(); ++q) {
      cells[static_cast<size_t>(c.codes[q])].codice_avvicinamento = uint8_t(81 + q);
    }
    // Only the mark and the codes; the profiles' tails are left out here.
    for (size_t k = 0; k < cells.size(); ++k) {
      // Taking both fields from the result makes the comparison below blind to them, so a
      // difference it reports lies in some other field.
      cells[k].velocita_limite = form.tratti[k].velocita_limite;
      cells[k].aderenza = form.tratti[k].aderenza;
    }
    EXPECT_EQ(cell_differences(cells, form.tratti), "");
  }
}

TEST_F(Stazioni, LaterStationsKeepValues5And6WhereTheirKindAndLengthAllow) {
  struct Case {
    int kind;
    int32_t l;
    int value_5, value_6;
  } cases[] = {{12, 600, 3, 4}, {12, 500, 0, 4}, {7, 600, 3, 0}, {5, 800, 3, 0}, {30, 400, 0, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE("kind " + std::to_string(c.kind) + ", length " + std::to_string(c.l));
    make_cells(2460);
    // The first station is there to take the rule for first stations upon itself, so that the
    // second shows the rules for kind and length alone.
    read({station_line(0, 8, 600, 3, 4), station_line(20000, c.kind, c.l, 3, 4)});
    EXPECT_EQ(form.codice_errore, 0);
    EXPECT_EQ(form.tabella_stazioni[1].dato_5, 0) << "the first station keeps neither";
    EXPECT_EQ(form.tabella_stazioni[1].dato_6, 0);
    EXPECT_EQ(form.tabella_stazioni[2].dato_5, c.value_5);
    EXPECT_EQ(form.tabella_stazioni[2].dato_6, c.value_6);
  }
}

TEST_F(Stazioni, FirstStationsValue6StillLengthensItsZone) {
  make_cells(2460);
  read({station_line(1000, 12, 400, 2, 9)});
  // 1000 + 400 / 2 + 50 = 1250, and 1250 / 50 - 1 = 24 is the mark's cell. The zone has to be
  // worked out before value 6 is cleared, and a 9 adds the same 50 m as a 1.
  EXPECT_EQ(form.tabella_stazioni[1].fine_zona, 1250);
  EXPECT_EQ(form.tabella_stazioni[1].dato_6, 0);
  EXPECT_EQ(form.tratti[24].tipo, fermata);
}

TEST_F(Stazioni, TimeOfDayKeepsItsLow32Bits) {
  make_cells(2460);
  // The hour is not held to the length of a day, so a count of seconds beyond the signed range can
  // arise and wraps to a negative time.
  read({"stazione, 0, 30, 0, 0,0,0, 0,0,0, 0,0,0, 0, 1000000, 0, 7, LONTANA"});
  // (1000000 x 60 + 0) x 60 + 7 = 3600000007, less 2^32.
  EXPECT_EQ(form.tabella_stazioni[1].orario, -694967289);
}

TEST_F(Stazioni, MarkReplacesWhatStandsInItsCellAndCodesReplaceEarlierCodes) {
  make_cells(2460);
  // Cell 5 is where a zone ending at 300 puts its mark. The reference sees the new contents after
  // the reading because the cells are changed in place.
  tratto& c = form.tratti[5];
  c.tipo = segnale;
  c.valore_1 = 42;
  c.valore_2 = 11;
  c.valore_3 = 11;
  c.valore_4 = 8;
  c.tempo_segnale = 101;
  form.tratti[4].codice_avvicinamento = 61;
  form.tratti[4].tipo = segnale;
  read({station_line(0, 8, 300)});
  EXPECT_EQ(form.codice_errore, 0);
  EXPECT_EQ(c.tipo, fermata);
  EXPECT_EQ(c.valore_1, 1);
  // The mark writes only the kind and valore_1, which holds the station's record number. What the
  // signal left in the other fields stays in the cell.
  EXPECT_EQ(c.valore_2, 11);
  EXPECT_EQ(c.valore_3, 11);
  EXPECT_EQ(c.valore_4, 8);
  EXPECT_EQ(c.tempo_segnale, 101);
  EXPECT_EQ(form.tratti[4].codice_avvicinamento, 81);
  EXPECT_EQ(form.tratti[4].tipo, segnale) << "a code leaves the cell's kind alone";
}

// Each error exit deletes the train file, runs no tail and leaves in the
// record what was read before the fault.
TEST_F(Stazioni, ErrorExitsKeepWhatWasReadAndRunNoTail) {
  // Codes 8 and 9 stop the line at once, so the name is still empty, and with 8 the kind is too.
  // Codes 22 and 24 come after the whole line is read, so kind and name are stored. In the row of
  // zones 300 m apart, the first zone ends at 1000 and the second starts at 1300, short of the 350
  // m needed. In the last row the stored start, 696, would pass that test after a zone ending at
  // 0.
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    int code;
    int32_t value;  // -1: not set
    int r;          // the refused station's record
    std::string station_name;
    int kind;
  } cases[] = {
      {"position off the cells", {station_line(125, 12, 400)}, 8, 125, 1, "", 0},
      {"zone length not of whole 100 m", {station_line(1000, 12, 350)}, 9, 1000, 1, "", 12},
      {"mark in cell 1", {station_line(50, 12, 100)}, 24, -1, 1, "NOME", 12},
      {"mark in cell 0", {station_line(-500, 8, 300)}, 24, -1, 1, "NOME", 8},
      {"zones 300 m apart",
       {station_line(900, 12, 200), station_line(1350, 12, 100, 0, 0, "SECONDA")},
       22,
       1350,
       2,
       "SECONDA",
       12},
      {"station before its predecessor",
       {station_line(3000, 25, 200), station_line(1000, 25, 200, 0, 0, "INDIETRO")},
       22,
       1000,
       2,
       "INDIETRO",
       25},
      // The zone starts at -4,294,966,600, stored as its low 32 bits (696):
      // the spacing test takes the start as worked out, not as stored.
      {"zone start below -2^31 before its predecessor",
       {station_line(0, 25, 0), station_line(-2147483000, 8, 2147483600, 0, 0, "LONTANA")},
       22,
       -2147483000,
       2,
       "LONTANA",
       8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    make_cells(2460);
    // 99 is a marker in the profiles. The tail run at the end of a normal reading would overwrite
    // it, so finding it in every cell later proves that no tail ran.
    mark_profiles(99);
    for (auto& s : form.tabella_stazioni) azzera(s);
    form.codice_errore = 0;
    form.valore_errato = -1;
    read_text("[generale]\r\n" + c.lines[0] + "\r\n" +
              (c.lines.size() > 1 ? c.lines[1] + "\r\n" : "") + "numero vetture, 5\r\n[fine]\r\n");
    EXPECT_EQ(form.codice_errore, c.code);
    EXPECT_EQ(form.valore_errato, c.value);
    EXPECT_FALSE(description_left());
    EXPECT_EQ(form.luogo_errore.campo.riga, static_cast<int32_t>(c.lines.size()) + 1);
    // The line "numero vetture, 5" follows the fault and would put its value in this record if the
    // reading went on.
    EXPECT_EQ(form.tabella_stazioni[84].posizione, 0) << "nothing after the fault is read";
    EXPECT_CELLS(velocita_limite, 0, 2460, 99);
    const stazione& s = form.tabella_stazioni[static_cast<size_t>(c.r)];
    EXPECT_EQ(s.tipo, c.kind);
    EXPECT_EQ(s.nome, c.station_name);
  }
}

TEST_F(Stazioni, ZonesExactly350MetresApartAreAccepted) {
  make_cells(2460);
  read({station_line(900, 12, 200), station_line(1400, 12, 100)});
  EXPECT_EQ(form.codice_errore, 0);
  // The first zone ends at 900 + 100 = 1000 and the second starts at 1400 - 50 = 1350, a gap of
  // exactly 350 m. Its end, 1450, puts the mark in cell 1450 / 50 - 1 = 28.
  EXPECT_EQ(form.tabella_stazioni[2].inizio_zona, 1350);
  EXPECT_EQ(form.tratti[28].tipo, fermata);
  EXPECT_EQ(form.tratti[28].valore_1, 2);
}

// Stations take records 1 upwards until they reach the sign-board texts.
TEST_F(Stazioni, StationCountStopsAtTheSignBoardRecords) {
  for (int32_t sign_boards : {0, 4}) {
    SCOPED_TRACE(std::to_string(sign_boards) + " sign boards");
    make_cells(2460);
    for (auto& s : form.tabella_stazioni) azzera(s);
    form.codice_errore = 0;
    form.valore_errato = -1;
    // Sign boards take their records from 80 downwards, so four of them leave 76 as the index. The
    // station in record 79 - 4 = 75 is then the one refused.
    form.indice_cartello = 80 - sign_boards;
    std::string text = "[generale]\r\n";
    for (int k = 1; k <= 80; ++k) {
      text += station_line(k * 1000, 12, 100, 0, 0, numbered_name(k)) + "\r\n";
    }
    read_text(text + "[fine]\r\n");
    const int last = 79 - sign_boards;  // 78 stations, or 74, are accepted
    EXPECT_EQ(form.codice_errore, 10) << "station " << last;
    EXPECT_EQ(form.valore_errato, -1);
    EXPECT_EQ(form.luogo_errore.campo.riga, last + 1);
    EXPECT_EQ(form.tabella_stazioni[static_cast<size_t>(last)].nome, numbered_name(last))
        << "the refused station is stored";
    // Station k ends its zone at 1000 k + 50, which puts its mark in cell 20 k. The refused
    // station has its mark as well, so this limit is tested after the station is complete.
    EXPECT_EQ(form.tratti[static_cast<size_t>(last * 20)].valore_1, last);
    EXPECT_EQ(form.tabella_stazioni[static_cast<size_t>(last + 1)].nome, "");
  }
}

// With 80 sign boards no record is left for stations: the first one is
// refused with 10 before it can overwrite the text in record 1.
TEST_F(Stazioni, NoStationRecordLeftKeepsTheSignBoardTexts) {
  make_cells(2460);
  // An index of 0 means that the texts reach down to record 1. The refusal must then come before
  // anything is stored, unlike the usual limit, where the refused station is kept.
  form.indice_cartello = 0;
  form.tabella_stazioni[1].nome = "(KM 1 + 000)";
  read({station_line(1000, 12, 400)});
  EXPECT_EQ(form.codice_errore, 10);
  EXPECT_EQ(form.tabella_stazioni[1].nome, "(KM 1 + 000)");
  EXPECT_EQ(form.tabella_stazioni[1].posizione, 0);
  EXPECT_EQ(form.tratti[23].tipo, libero) << "no station mark";
  EXPECT_FALSE(description_left());
}

TEST_F(Stazioni, PositionTooCloseToTheEndStopsTheReadingWithError15) {
  // With N = 100 a station may stand up to 50 x 100 - 800 = 4200.
  for (int32_t p : {4200, 4250, 4201}) {
    SCOPED_TRACE(p);
    make_cells(100);
    for (auto& s : form.tabella_stazioni) azzera(s);
    form.codice_errore = 0;
    read({station_line(p, 25, 0), "numero vetture, 5"});
    EXPECT_FALSE(description_left());
    if (p == 4200) {
      EXPECT_EQ(form.codice_errore, 0);
      continue;
    }
    EXPECT_EQ(form.codice_errore, 15) << "the range test comes before the multiple of 50";
    EXPECT_EQ(form.valore_errato, p);
    EXPECT_EQ(form.tabella_stazioni[1].posizione, p);
    EXPECT_EQ(form.tabella_stazioni[1].tipo, 0) << "only the position is read";
    EXPECT_EQ(form.tabella_stazioni[84].posizione, 0);
  }
}

TEST_F(Stazioni, MarkBeyondTheLastCellStopsTheReadingWithError15) {
  make_cells(100);
  mark_profiles(99);
  // The first station ends its zone at 4000: the second's zone, from 3300,
  // would fail the spacing test, which is not made.
  read({station_line(3900, 12, 200), station_line(4200, 8, 900, 0, 0, "LUNGA"),
        "numero vetture, 5"});
  EXPECT_EQ(form.codice_errore, 15);
  EXPECT_EQ(form.valore_errato, 4200);
  EXPECT_EQ(form.luogo_errore.campo.riga, 3);
  const stazione& s = form.tabella_stazioni[2];
  EXPECT_EQ(s.nome, "LUNGA");
  EXPECT_EQ(s.inizio_zona, 3300);
  EXPECT_EQ(s.fine_zona, 5100);
  EXPECT_EQ(form.tabella_stazioni[84].posizione, 0);
  for (int64_t k = 96; k <= 100; ++k) {
    EXPECT_EQ(form.tratti[static_cast<size_t>(k)].codice_avvicinamento, 0) << "cell " << k;
    EXPECT_EQ(form.tratti[static_cast<size_t>(k)].tipo, libero) << "cell " << k;
  }
  // The end of reading still runs.
  EXPECT_FALSE(description_left());
  // The marker 99 has been replaced by 0, so the tails ran. Code 15 thus ends the reading in the
  // normal way, unlike the error exits tested above.
  EXPECT_CELLS(velocita_limite, 0, 97, 0);
}

TEST_F(Stazioni, MarkInTheLastCellIsAccepted) {
  make_cells(100);
  read({station_line(4200, 12, 1600, 0, 1)});
  EXPECT_EQ(form.codice_errore, 0);
  // 4200 + 800 + 50 = 5050, and 5050 / 50 - 1 = 100. This is the furthest mark that 100 cells
  // allow, at the highest position allowed.
  EXPECT_EQ(form.tabella_stazioni[1].fine_zona, 5050);
  EXPECT_EQ(form.tratti[100].tipo, fermata);
  EXPECT_EQ(form.tratti[99].codice_avvicinamento, 81);
  EXPECT_EQ(form.tratti[96].codice_avvicinamento, 84);
}

TEST_F(Stazioni, ValuesOutsideTheirWidthOrAMissingNameRunTheTrap) {
  struct Case {
    const char* text;
    // The kind is held in 8 bits, so 256 fails right after the position is stored. In the second
    // text only the name is missing, so the time, 1 h = 3600 s, is already in the record.
    int32_t time;  // stored before the failure, or not
  } cases[] = {
      {"stazione, 1000, 256, 300, 0,0,0, 0,0,0, 0,0,0, 0, 1,0,0, X\r\n[fine]\r\n", 0},
      {"stazione, 1000, 12, 300, 0,0,0, 0,0,0, 0,0,0, 0, 1,0,0", 3600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    make_cells(2460);
    form.lettura_fallita = false;
    azzera(form.tabella_stazioni[1]);
    read_text(std::string("[generale]\r\n") + c.text);
    EXPECT_TRUE(form.lettura_fallita);
    // The trap reports through lettura_fallita and leaves codice_errore at 0 here. The error exits
    // above do the opposite and set a code.
    EXPECT_EQ(form.codice_errore, 0);
    EXPECT_EQ(form.tabella_stazioni[1].posizione, 1000);
    EXPECT_EQ(form.tabella_stazioni[1].orario, c.time);
    EXPECT_EQ(form.tratti[22].tipo, libero) << "no mark";
  }
}

TEST_F(Stazioni, AQuotedNameRunsToItsClosingQuoteOrToTheEndOfTheFile) {
  make_cells(2460);
  read({station_line(1000, 12, 300, 0, 0, "\"BIVIO\r\nNORD\" (old name)"),
        station_line(5000, 12, 300, 0, 0, "S2")});
  EXPECT_EQ(form.codice_errore, 0);
  // The name keeps the line break inside the quotes and loses both the quotes and the text after
  // the closing one. The warning names the line on which the quote opens.
  EXPECT_EQ(form.tabella_stazioni[1].nome, "BIVIO\r\nNORD");
  EXPECT_EQ(form.tabella_stazioni[2].nome, "S2") << "the next line is read after the quote";
  EXPECT_EQ(form.tabella_stazioni[2].posizione, 5000);
  ASSERT_EQ(listener.of(Avviso::virgolette_su_piu_righe).size(), 1u);
  EXPECT_EQ(listener.of(Avviso::virgolette_su_piu_righe)[0].source, Sorgente::treno);
  EXPECT_EQ(listener.of(Avviso::virgolette_su_piu_righe)[0].where.riga, 2);

  make_cells(2460);
  // The fixture's form still holds both stations of the first reading. Without clearing them, the
  // check that record 2 stays empty would see the old position 5000.
  azzera(form.tabella_stazioni[1]);
  azzera(form.tabella_stazioni[2]);
  read({station_line(1000, 12, 300, 0, 0, "\"BIVIO"), station_line(5000, 12, 300, 0, 0, "S2")});
  EXPECT_EQ(form.codice_errore, 0) << "the end of the file ends the reading";
  EXPECT_FALSE(form.lettura_fallita);
  // The open quote takes in everything up to the end of the file, even the [fine] header. The
  // reading then ends without that header and without an error.
  EXPECT_EQ(form.tabella_stazioni[1].nome,
            "BIVIO\r\n" + station_line(5000, 12, 300, 0, 0, "S2") + "\r\n[fine]\r\n");
  EXPECT_EQ(form.tabella_stazioni[2].posizione, 0) << "the second line belongs to the name";
  EXPECT_EQ(form.tabella_stazioni[1].posizione, 1000);
}

}  // namespace
