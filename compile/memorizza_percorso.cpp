// The compile driver: reset, read, check, mark and write the compiled files.
#include "compile/memorizza_percorso.h"

#include <optional>
#include <utility>

#include "model/file_sistema.h"
#include "model/form1.h"
#include "model/piano_in_scrittura.h"

namespace {

using Scrittura = bool (Form1::*)(file_sistema::FileNuovo&) const;

// Replaces the file with the table that scrivi lays out. The temporary file
// is gone again when this returns, whatever happened.
bool scrivi_compilato(const Form1& form, const std::string& percorso, Scrittura scrivi) {
  file_sistema::FileNuovo file;
  return file.apri(percorso) && (form.*scrivi)(file) && file.conferma();
}

// The compiled line file: the one the writer made while the line was read,
// or else written now from the plan in memory, its points laid first if the
// plan kept only its runs.
bool scrivi_piano(Form1& form, PianoInScrittura& piano) {
  if (piano.attendi()) return piano.conferma();
  form.profilo.posa_i_punti();
  return scrivi_compilato(form, form.percorso_linea_dat(), &Form1::scrivi_profilo);
}

// The writer of the compiled line file for one run of the driver: the plan
// tells it of its points and the error stop knows of it, until it ends. It
// is the one the form holds ready, or else one of its own.
class PianoSeguito {
 public:
  explicit PianoSeguito(Form1& form) : form_(form) {
    if (form.piano_pronto != nullptr) {
      piano_ = std::exchange(form.piano_pronto, nullptr);
      piano_->destina(form.percorso_linea_dat());
    } else {
      piano_ = &proprio_.emplace(form.profilo, form.percorso_linea_dat());
    }
    form.profilo.osserva(piano_);
    form.piano_in_scrittura = piano_;
  }
  // The writer ends with the driver's run, whoever made it: a file that it
  // did not get to confirm goes with it.
  ~PianoSeguito() {
    form_.profilo.osserva(nullptr);
    form_.piano_in_scrittura = nullptr;
    piano_->abbandona();
  }
  PianoSeguito(const PianoSeguito&) = delete;
  PianoSeguito& operator=(const PianoSeguito&) = delete;

  PianoInScrittura& piano() { return *piano_; }

  // The reading is over and the plan final: the plan tells no more.
  void letto() {
    form_.profilo.osserva(nullptr);
    piano_->completo(form_.profilo.prossimo());
  }

 private:
  Form1& form_;
  std::optional<PianoInScrittura> proprio_;
  PianoInScrittura* piano_ = nullptr;
};

// The three files take their names in this order, each only once those
// before it have: a failure leaves the files before it replaced and those
// after it as they were. The two small ones are written while the writer of
// the plan finishes.
bool scrivi_i_file(Form1& form, PianoInScrittura* piano) {
  file_sistema::FileNuovo stazioni;
  file_sistema::FileNuovo celle;
  const bool stazioni_pronte = stazioni.apri(form.percorso_sim()) && form.scrivi_stazioni(stazioni);
  const bool celle_pronte =
      stazioni_pronte && celle.apri(form.percorso_dat()) && form.scrivi_tratti(celle);
  if (piano != nullptr && !scrivi_piano(form, *piano)) return false;
  return stazioni_pronte && stazioni.conferma() && celle_pronte && celle.conferma();
}

}  // namespace

bool pianta_segni_e_codici(Form1& form) {
  stazione& record_segni = form.tabella_stazioni[record_sfondi];
  tratto& cella_segni = form.tratti[1];
  if (record_segni.dato_7 != 0 || cella_segni.valore_1 != 0) {
    form.errore(errore_contrassegno);
    return false;
  }
  record_segni.dato_7 = contrassegno_stazioni;
  cella_segni.valore_1 = contrassegno_tratti;
  if (record_segni.orario != 0 || cella_segni.valore_2 != 0) {
    form.errore(errore_codice_gara);
    return false;
  }
  record_segni.orario = form.codice_gara_st();
  cella_segni.valore_2 = form.codice_gara_og();
  return true;
}

void Form1::memorizza_percorso(const int32_t& j) {
  profilo_attivo = j;
  codice_errore = 0;
  for (stazione& record : tabella_stazioni) azzera(record);
  // The reader's own state starts afresh too, and the tables are absent until
  // the line reader creates them, so that cells exist only when this call's
  // reading has made them.
  guasto = false;
  indice_cartello = record_cartelli;
  tratti.clear();
  profilo.elimina();

  // The ground plan goes to its file while the rest is read and checked.
  std::optional<PianoSeguito> piano;
  if (j != 0) piano.emplace(*this);
  memorizza_dati();
  if (piano) piano->letto();

  // Without track cells there is nothing to check, mark or write: the fault
  // the reader recorded is shown (104 when it recorded none).
  if (tratti.size() < 2) {
    errore(codice_errore != 0 ? codice_errore : 104);
    return;
  }

  controlla_tratti();

  if (!pianta_segni_e_codici(*this)) return;

  if (!scrivi_i_file(*this, piano ? &piano->piano() : nullptr)) {
    errore(errore_scrittura);
    return;
  }

  // A fault the readers or the checks recorded is not hidden behind a
  // normal end: the files hold what was read, and the number is shown.
  if (codice_errore != 0) errore(codice_errore);
}
