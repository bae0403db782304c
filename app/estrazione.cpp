// Payload extraction: the two names and the carried files, from a container
// that has already been checked whole.
#include "app/contenitore.h"
#include "model/file_sistema.h"
#include "model/form1.h"

void Form1::sc_nome_percorso_nome_treno(const contenitore::Indice& indice) {
  nome_percorso = indice.percorso;
  nome_treno = indice.treno;
}

namespace {

// Replaces the file with exactly the given bytes, through a temporary file.
// The temporary file is gone again when this returns, whatever happened.
bool scrivi_trasportato(const std::string& percorso, const char* dati, size_t n) {
  file_sistema::FileNuovo file;
  return file.apri(percorso) && file.scrivi(dati, n) && file.conferma();
}

}  // namespace

bool Form1::sc_recupera_file(std::string_view pacchetto, const contenitore::Indice& indice) {
  for (const contenitore::FileTrasportato& trasportato : indice.file) {
    if (!scrivi_trasportato(file_sistema::unisci(cartella, trasportato.nome),
                            pacchetto.data() + trasportato.inizio_contenuto,
                            trasportato.lunghezza)) {
      errore(Errore::scrittura_fallita);
      return false;
    }
  }
  return true;
}
