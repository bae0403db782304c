// The compiled line file written while the line is still being read: the
// ground plan is the bulk of what a package writes, and its points are final
// as soon as they are laid.
//
// The writer takes the plan by its runs (model/passi_piano.h), which the
// reader hands over as it reads them. Two threads of its own follow: one
// lays the points from the runs straight into their fields, block by block
// in a ring of buffers, and the other writes each block to its place in both
// series. So the reader only reads, and the points are never laid in
// memory as doubles, unless the plan is asked for them.
//
// Where the second series starts depends on how many points end up
// computed, which is known only at the end; the writer takes the count of a
// line read to its end (every point but the last two) and, should the plan
// end otherwise, says so, and the file is then written again the usual way.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "model/attesa.h"
#include "model/file_sistema.h"
#include "model/filo_os.h"
#include "model/memoria_os.h"
#include "model/profilo.h"

class PianoInScrittura final : public Profilo::Osservatore {
 public:
  // Below this many points (a line of about 255 km) the plan file takes
  // less time to write than the threads take to start.
  static constexpr int32_t punti_minimi_abituali = 262144;

  // A writer for the plan of profilo, into a new file that is to replace
  // percorso. Its threads start now and wait for the plan; they follow it if
  // it has at least punti_minimi points, and a shorter plan is left to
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
  bool segue_le_tappe(int32_t punti) override;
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
  static void avvia_scrittura(void* piano);
  static void avvia_posa(void* piano);
  void scrivi();
  void posa();
  // Lays the fields of points da to a - 1 from the runs, into the block of
  // da; false when the plan ended before a.
  bool posa_blocco(int32_t da, int32_t a);
  // The plan ended other than a line read to its end, or was dropped:
  // the posing thread has nothing more to do.
  bool fermo() const { return finito_.load() && calcolati_ != punti_ - 2; }
  // Either thread waits for the plan to start or to be dropped; true when
  // it follows the plan.
  bool aspetta_inizio(Attesa& attesa);
  // The posing thread waits until at least almeno points are given by the
  // runs, or the plan is over; returns how many are.
  int32_t aspetta_tappe(int32_t almeno);
  // The writer waits until at least almeno points are laid in the ring, or
  // the posing thread has ended; returns how many are.
  int32_t aspetta_posati(int32_t almeno);
  // The place in the ring of the block of point da: the fields of the first
  // series, then those of the second.
  uint8_t* blocco(int32_t da) const;

  const Profilo& profilo_;
  std::string percorso_;  // read by the writer once the plan has started
  file_sistema::FileNuovo file_;
  Attesa attesa_scrittura_;  // the writer waits for blocks, and for the plan's end
  Attesa attesa_posa_;       // the posing thread waits for runs and for room
  filo::os::Filo scrittura_;
  filo::os::Filo posa_;
  const int32_t punti_minimi_;
  bool avviato_ = false;  // both threads were started
  bool riuscito_ = false;
  bool segue_ = false;      // written before iniziato_, read after it
  int32_t punti_ = 0;       // likewise
  int32_t calcolati_ = -1;  // written before finito_, read after it

  std::atomic<int32_t> pronti_{0};        // points given by the runs so far
  std::atomic<int32_t> soglia_{0};        // the count the posing thread waits for
  std::atomic<int32_t> posati_{0};        // points laid in the ring, whole blocks
  std::atomic<int32_t> scritti_{0};       // points written out, their room free
  std::atomic<bool> posa_finita_{false};  // after the plan's end
  std::atomic<bool> scrittura_finita_{false};
  std::atomic<bool> finito_{false};
  std::atomic<bool> iniziato_{false};

  std::unique_ptr<uint8_t[], memoria::os::LiberaBlocco> giro_;  // the ring of blocks
  // The posing thread's own: the last two points laid, and the run of the
  // next point.
  UltimiDue ultimi_;
  size_t tappa_ = 0;
};
