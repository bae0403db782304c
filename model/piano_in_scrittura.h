// The compiled line file written on a second thread while the line is still
// being read: the ground plan is the bulk of what a package writes, and its
// points are final as soon as they are laid.
//
// Each point's field goes to its place in both series at once. Where the
// second series starts depends on how many points end up computed, which is
// known only at the end; the writer takes the count of a line read to its
// end (every point but the last two) and, should the plan end otherwise,
// says so, and the file is then written again the usual way. A thread of its
// own backs the plan's memory ahead of the reader meanwhile, so that the
// reader does not stop at every new page.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "model/attesa.h"
#include "model/file_sistema.h"
#include "model/filo_os.h"
#include "model/profilo.h"

class PianoInScrittura final : public Profilo::Osservatore {
 public:
  // Below this many points (a line of about 255 km) the plan file takes
  // less time to write than the threads take to start.
  static constexpr int32_t punti_minimi_abituali = 262144;

  // A writer for the plan of profilo, into a new file that is to replace
  // percorso. Its threads start now and wait for the plan; they work if the
  // plan has at least punti_minimi points, and a shorter plan is left to
  // Form1::scrivi_profilo.
  PianoInScrittura(const Profilo& profilo, std::string percorso,
                   int32_t punti_minimi = punti_minimi_abituali);
  // Stops the writer; the new file is dropped unless confirmed.
  ~PianoInScrittura();
  PianoInScrittura(const PianoInScrittura&) = delete;
  PianoInScrittura& operator=(const PianoInScrittura&) = delete;

  // Where the new file goes, for a writer made before the route's name was
  // known. REQUIRES: the plan has not started.
  void destina(std::string percorso) { percorso_ = std::move(percorso); }

  // From the thread that builds the plan.
  void pronti(int32_t n) override;

  // The plan is final, its first calcolati points computed; the writer
  // finishes on its own. Called once.
  void completo(int32_t calcolati);

  // Waits for the writer. True when the new file holds the whole plan as
  // Form1::scrivi_profilo lays it out; false when it must be written again
  // (the plan ended other than expected, or a write failed).
  // REQUIRES: completo() was called.
  bool attendi();

  // Renames the new file over percorso. REQUIRES: attendi() was true.
  bool conferma() { return file_.conferma(); }

  // Stops the writer and drops the new file, before the plan is complete or
  // after: for an end that leaves no time for the destructor.
  void abbandona();

 private:
  static void avvia_lavoro(void* piano);
  void lavora();
  static void avvia_preparazione(void* piano);
  bool da_scrivere() const;
  void prepara_memoria();
  bool scrivi_punti(int32_t da, int32_t a, int32_t calcolati, uint64_t inizio_seconda);
  bool scrivi_vuoti(int32_t da, int32_t punti, int32_t calcolati, uint64_t inizio_seconda);
  // Waits until at least almeno points are final or the plan is complete;
  // returns how many are final.
  int32_t aspetta(int32_t almeno);

  const Profilo& profilo_;
  std::string percorso_;  // read by the writer once the plan has started
  file_sistema::FileNuovo file_;
  Attesa attesa_;  // the writer waits for points
  Attesa inizio_;  // the preparer waits for the plan to start
  filo::os::Filo filo_;
  filo::os::Filo preparatore_;
  const int32_t punti_minimi_;
  bool avviato_ = false;  // the writer's thread was started
  bool riuscito_ = false;

  std::atomic<int32_t> pronti_{0};
  std::atomic<int32_t> soglia_{0};  // the count the writer waits for
  std::atomic<bool> finito_{false};
  std::atomic<bool> iniziato_{false};
  int32_t calcolati_ = -1;  // written before finito_, read after it

  std::unique_ptr<uint8_t[]> buffer_;
};
