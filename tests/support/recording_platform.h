// A platform face that records the waiting window and the error stop instead
// of showing them; its stop returns, as the package program's callers expect
// of a test face.
#pragma once

#include <string>
#include <vector>

#include "model/piattaforma.h"

class RecordingPlatform : public Piattaforma {
 public:
  void mostra_attesa(const std::string& title) override { waits.push_back(title); }
  void ferma(const std::string& message, const std::string& title) override {
    stops.push_back(message);
    stop_titles.push_back(title);
  }

  std::vector<std::string> waits;        // the titles of the waiting windows
  std::vector<std::string> stops;        // the messages of the error stops
  std::vector<std::string> stop_titles;  // and their titles
};
