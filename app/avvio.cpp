#include "app/avvio.h"

#include <algorithm>
#include <cstdlib>

#include "app/contenitore.h"
#include "model/caratteri.h"
#include "model/file_sistema.h"
#include "model/form1.h"
#include "model/stato_azzerato.h"

namespace {

// The run in progress, the face whose error stop ends a run that has none
// yet, and memory set aside before anything else is taken, so that the error
// stop has some to show its message once the system has none.
Form1* in_corso ZEROED_STATE = nullptr;
Piattaforma* faccia_di_fermata ZEROED_STATE = nullptr;
void* riserva ZEROED_STATE = nullptr;

// Passes every call on and remembers whether the error stop was reached, so
// that start-up ends with status 1 under a face whose stop returns. Nothing
// is written after the stop: the temporary file of a file being written goes,
// and the folder is let go at once, so that a run waiting for it need not
// wait for the message to be closed.
class PiattaformaOsservata : public Piattaforma {
 public:
  explicit PiattaformaOsservata(Piattaforma& base) : base_(base) {}
  void mostra_attesa(const std::string& titolo) override { base_.mostra_attesa(titolo); }
  void ferma(const std::string& messaggio, const std::string& titolo) override {
    fermato = true;
    file_sistema::abbandona_aperti();
    file_sistema::lascia_cartella();
    base_.ferma(messaggio, titolo);
  }
  bool fermato = false;

 private:
  Piattaforma& base_;
};

size_t fine_cartella(const std::string& percorso) {
#ifdef _WIN32
  return percorso.find_last_of("/\\");
#else
  return percorso.find_last_of('/');
#endif
}

std::string cartella_di(const std::string& percorso) {
  size_t separatore = fine_cartella(percorso);
  if (separatore == std::string::npos) return ".";
  if (separatore == 0) return percorso.substr(0, 1);
  return percorso.substr(0, separatore);
}

std::string nome_di(const std::string& percorso) {
  size_t separatore = fine_cartella(percorso);
  return separatore == std::string::npos ? percorso : percorso.substr(separatore + 1);
}

// The file name without its extension; a leading dot does not start one.
std::string senza_estensione(const std::string& nome) {
  size_t punto = nome.find_last_of('.');
  return (punto == std::string::npos || punto == 0) ? nome : nome.substr(0, punto);
}

// A package that carries a file under the program's own name would replace
// the running program: it is refused like a damaged one. The names are
// compared as the disk holds them, as a Windows folder does, without regard
// to case.
bool sostituirebbe_il_programma(const contenitore::Indice& indice, const std::string& nome) {
  for (const contenitore::FileTrasportato& file : indice.file) {
    if (stesso_nome(file_sistema::nome_su_disco(file.nome), nome)) return true;
  }
  return false;
}

// Holds the folder for the whole run: two runs that write the same names in
// one folder (two copies of one package, two trains of one route, a package
// and a tool) would take each other's descriptions. A second run waits, with
// its waiting window on show, and then runs as if it had been started later.
// Held, the folder also has the temporary files of the names this run writes
// cleared away before each is written: what runs ended before their time
// left there. A folder that cannot be held is not written at all.
struct CartellaTenuta {
  explicit CartellaTenuta(const std::string& cartella)
      : tenuta(file_sistema::tieni_cartella(cartella)) {}
  ~CartellaTenuta() { file_sistema::lascia_cartella(); }
  CartellaTenuta(const CartellaTenuta&) = delete;
  CartellaTenuta& operator=(const CartellaTenuta&) = delete;
  const bool tenuta;
};

// Whether every path the run writes fits the system's limit, with the
// longest temporary name that any of them can get: a path too long would
// fail only after the files before it were written.
// The names are measured as the disk holds them.
bool percorsi_nei_limiti(const Form1& form, const contenitore::Indice& indice) {
  auto lunghezza = [](std::string_view n) { return file_sistema::nome_su_disco(n).size(); };
  size_t nome =
      lunghezza(form.nome_percorso) + std::max<size_t>(10, lunghezza(form.nome_treno) + 5);
  for (const contenitore::FileTrasportato& file : indice.file) {
    nome = std::max(nome, lunghezza(file.nome));
  }
  return nome + file_sistema::coda_temporanea <= file_sistema::nome_massimo &&
         form.cartella.size() + 1 + nome + file_sistema::coda_temporanea <=
             file_sistema::percorso_massimo;
}

struct InCorso {
  explicit InCorso(Form1& form) { in_corso = &form; }
  ~InCorso() {
    in_corso = nullptr;
    faccia_di_fermata = nullptr;
    std::free(riserva);
    riserva = nullptr;
  }
  InCorso(const InCorso&) = delete;
  InCorso& operator=(const InCorso&) = delete;
};

}  // namespace

void prepara_fermata(Piattaforma& piattaforma) {
  faccia_di_fermata = &piattaforma;
  riserva = std::malloc(1 << 16);
}

void memoria_esaurita() {
  Form1* form = in_corso;
  Piattaforma* piattaforma = faccia_di_fermata;
  // A second failure while the stop is under way ends the process at once.
  in_corso = nullptr;
  faccia_di_fermata = nullptr;
  std::free(riserva);
  riserva = nullptr;
  if (form != nullptr) {
    form->errore(Errore::memoria_esaurita);
  } else if (piattaforma != nullptr) {
    // No run yet, so no name for its title. The message and the title are
    // short enough to stand inside their strings, without the heap.
    std::string messaggio = " Errore n. ";
    messaggio += std::to_string(numero_di(Errore::memoria_esaurita));
    piattaforma->ferma(messaggio, "pacchetto");
  }
}

int avvia_pacchetto(Piattaforma& piattaforma, const std::string& percorso_eseguibile,
                    bool troppo_lungo) {
  if (faccia_di_fermata == nullptr) prepara_fermata(piattaforma);
  PiattaformaOsservata osservata(piattaforma);
  const std::string nome = nome_di(percorso_eseguibile);
  Form1 form(osservata, cartella_di(percorso_eseguibile), senza_estensione(nome));
  osservata.mostra_attesa(form.titolo);
  const InCorso run(form);

  // A program whose own path is too long could not even read itself.
  if (troppo_lungo || percorso_eseguibile.size() > file_sistema::percorso_massimo) {
    form.errore(Errore::percorso_troppo_lungo);
    return 1;
  }
  // The whole container is checked before anything is written.
  std::string pacchetto;
  contenitore::Indice indice;
  contenitore::Danno danno;
  if (percorso_eseguibile.empty() || !file_sistema::leggi_tutto(percorso_eseguibile, pacchetto) ||
      !contenitore::leggi_indice(pacchetto, indice, danno) ||
      sostituirebbe_il_programma(indice, nome)) {
    form.errore(Errore::pacchetto_danneggiato);
    return 1;
  }

  const CartellaTenuta cartella(form.cartella);
  if (!cartella.tenuta) {
    form.errore(Errore::cartella_non_tenuta);
    return 1;
  }

  form.sc_nome_percorso_nome_treno(indice);
  if (!percorsi_nei_limiti(form, indice)) {
    form.errore(Errore::percorso_troppo_lungo);
    return 1;
  }
  if (!form.sc_recupera_file(pacchetto, indice)) return 1;
  // The carried files are on disk now; the copy in memory is not needed.
  std::string().swap(pacchetto);

  const int32_t j = 1;
  form.memorizza_percorso(j);
  return osservata.fermato ? 1 : 0;
}
