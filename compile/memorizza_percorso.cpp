// The compile driver: reset, read, check, mark and write the compiled files.
#include "compile/memorizza_percorso.h"

#include "model/file_sistema.h"
#include "model/form1.h"

namespace {

using Scrittura = bool (Form1::*)(file_sistema::FileNuovo&) const;

// Replaces the file with the table that scrivi lays out. The temporary file
// is gone again when this returns, whatever happened.
bool scrivi_compilato(const Form1& form, const std::string& percorso, Scrittura scrivi) {
  file_sistema::FileNuovo file;
  return file.apri(percorso) && (form.*scrivi)(file) && file.conferma();
}

// The three files take their names in this order, each only once those
// before it have: a failure leaves the files before it replaced and those
// after it as they were. The line file holds the plan, which a driver that
// reads no plan does not write.
bool scrivi_i_file(const Form1& form) {
  return (form.profilo_attivo == 0 ||
          scrivi_compilato(form, form.percorso_linea_dat(), &Form1::scrivi_profilo)) &&
         scrivi_compilato(form, form.percorso_sim(), &Form1::scrivi_stazioni) &&
         scrivi_compilato(form, form.percorso_dat(), &Form1::scrivi_tratti);
}

}  // namespace

bool pianta_segni_e_codici(Form1& form) {
  stazione& record_segni = form.tabella_stazioni[record_sfondi];
  tratto& cella_segni = form.tratti[1];
  if (record_segni.dato_7 != 0 || cella_segni.valore_1 != 0) {
    form.errore(Errore::contrassegno_occupato);
    return false;
  }
  record_segni.dato_7 = contrassegno_stazioni;
  cella_segni.valore_1 = contrassegno_tratti;
  if (record_segni.orario != 0 || cella_segni.valore_2 != 0) {
    form.errore(Errore::codice_gara_occupato);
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
  lettura_fallita = false;
  indice_cartello = record_cartelli;
  tratti.clear();
  profilo.elimina();

  memorizza_dati();

  // Without track cells there is nothing to check, mark or write: the fault
  // the reader recorded is shown (104 when it recorded none).
  if (tratti.size() < 2) {
    errore(codice_errore != 0 ? codice_errore : numero_di(Errore::lunghezza_assente));
    return;
  }

  controlla_tratti();

  if (!pianta_segni_e_codici(*this)) return;

  if (!scrivi_i_file(*this)) {
    errore(Errore::scrittura_fallita);
    return;
  }

  // A fault the readers or the checks recorded is not hidden behind a
  // normal end: the files hold what was read, and the number is shown.
  if (codice_errore != 0) errore(codice_errore);
}
