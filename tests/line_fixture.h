// Fixture of the line reader's tests: a Form1 over a temporary folder, the
// reading call run over a given line description, and a listener that keeps
// every warning.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/files.h"
#include "tests/test_scenario.h"
#include "tools/description/event_recorder.h"

// A train description that reads cleanly and sets nothing of the line.
inline const std::string minimal_train = "[generale]\r\n[fine]\r\n";

// A line description: a general section holding only the length, then the
// body lines given, then "[fine]".
inline std::string line_with(int32_t length, const std::string& body) {
  return "[generale]\r\nlunghezza percorso, " + std::to_string(length) + "\r\n[curve]\r\n" + body +
         "[fine]\r\n";
}

// ---- The ground plan, worked out independently of the reader ----

struct ExpectedCurve {
  int64_t p, l;
  double c;
};

// The plan worked out independently: the same formulas in the same order, the
// products kept apart (volatile) so that nothing fuses them.
inline std::vector<std::pair<double, double>> expected_plan(
    int64_t last, const std::vector<ExpectedCurve>& curves) {
  std::vector<std::pair<double, double>> p = {{0.0, 0.0}, {0.0, 1.0}};
  auto step = [&](double c, bool curved) {
    const auto [x1, y1] = p[p.size() - 1];
    const auto [x2, y2] = p[p.size() - 2];
    const double dx = x1 - x2;
    const double dy = y1 - y2;
    if (!curved) {
      p.push_back({x1 + dx, y1 + dy});
      return;
    }
    volatile double cdy = c * dy;
    volatile double cdx = c * dx;
    p.push_back({x1 + (dx + cdy), y1 + (dy - cdx)});
  };
  for (const ExpectedCurve& c : curves) {
    while (static_cast<int64_t>(p.size()) <= c.p) step(0, false);
    while (static_cast<int64_t>(p.size()) <= std::min(c.p + c.l, last)) step(c.c, true);
  }
  while (static_cast<int64_t>(p.size()) <= last - 2) step(0, false);
  return p;
}

class LineFixture : public ::testing::Test {
 protected:
  // Writes the descriptions and runs the reading call; plan non-zero asks
  // for the ground plan.
  void read(const std::string& line, const std::string& train = minimal_train, int32_t plan = 0) {
    form.profilo_attivo = plan;
    form.osservatore = &listener;
    scenario.write_descriptions(line, train);
    form.memorizza_dati();
  }
  bool line_file_left() const { return file_exists(form.percorso_linea_txt()); }
  bool train_file_left() const { return file_exists(form.percorso_treno_txt()); }
  const stazione& record(int i) const { return form.tabella_stazioni.at(static_cast<size_t>(i)); }
  const tratto& cell(int64_t i) const { return form.tratti.at(static_cast<size_t>(i)); }

  TestScenario scenario;
  Form1& form = scenario.form;
  EventRecorder listener;
};
