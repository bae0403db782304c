// A listener that keeps every warning the readers give, in order.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/osservatore.h"

struct HeardWarning {
  Avviso kind;
  Sorgente source;
  PosizioneCampo where;
  std::string text;
};

class RecordingListener : public Osservatore {
 public:
  void avviso(Avviso kind, Sorgente source, PosizioneCampo where, std::string_view text) override {
    warnings.push_back({kind, source, where, std::string(text)});
  }

  // The warnings of one kind, in order.
  std::vector<HeardWarning> of(Avviso kind) const {
    std::vector<HeardWarning> chosen;
    for (const HeardWarning& w : warnings) {
      if (w.kind == kind) chosen.push_back(w);
    }
    return chosen;
  }

  // The texts of the warnings of one kind about one description, in order.
  std::vector<std::string> texts(Avviso kind, Sorgente source) const {
    std::vector<std::string> chosen;
    for (const HeardWarning& w : warnings) {
      if (w.kind == kind && w.source == source) chosen.push_back(w.text);
    }
    return chosen;
  }

  std::vector<HeardWarning> warnings;
};
