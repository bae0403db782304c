// A listener that keeps everything the readers pass over, in order: what
// "scenario check" turns into warnings, and what the tests look at; and the
// keyword fields they read, which the tools' keyword lines are held to.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/osservatore.h"
#include "model/parole_chiave.h"

struct ReaderEvent {
  Avviso kind;
  Sorgente source;
  PosizioneCampo where;
  std::string text;
};

// A field that the readers took for a keyword.
struct ReadKeyword {
  ParolaChiave keyword;
  Sorgente source;
  PosizioneCampo where;
};

class EventRecorder : public Osservatore {
 public:
  void avviso(Avviso kind, Sorgente source, PosizioneCampo where, std::string_view text) override {
    events.push_back({kind, source, where, std::string(text)});
  }
  void riga_chiave(ParolaChiave keyword, Sorgente source, PosizioneCampo where,
                   std::string_view /*field*/) override {
    keywords.push_back({keyword, source, where});
  }

  // The events of one kind, in order.
  std::vector<ReaderEvent> of(Avviso kind) const {
    std::vector<ReaderEvent> chosen;
    for (const ReaderEvent& e : events) {
      if (e.kind == kind) chosen.push_back(e);
    }
    return chosen;
  }

  // The texts of the events of one kind about one description, in order.
  std::vector<std::string> texts(Avviso kind, Sorgente source) const {
    std::vector<std::string> chosen;
    for (const ReaderEvent& e : events) {
      if (e.kind == kind && e.source == source) chosen.push_back(e.text);
    }
    return chosen;
  }

  std::vector<ReaderEvent> events;
  // Every keyword field the readers read, in order.
  std::vector<ReadKeyword> keywords;
};
