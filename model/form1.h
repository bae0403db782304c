// Form1: the one window of the package program. It holds the whole scenario
// model for the life of the process, and the program's operations are its
// members, defined in the files of their subsystem:
//   app/      start-up and payload extraction
//   model/    the recorders and the compiled file writers
//   reader/   the line and train description readers
//   compile/  the compile driver, the track cell checks and the codes
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/errori.h"
#include "model/osservatore.h"
#include "model/piattaforma.h"
#include "model/posizione_campo.h"
#include "model/profilo.h"
#include "model/tipi.h"

namespace contenitore {
struct Indice;
}
namespace file_sistema {
class FileNuovo;
}
class LettoreCampi;

// Which part of the compile recorded the fault in codice_errore.
enum class Sorgente : uint8_t { nessuna, linea, treno, controlli };

// Where the recorded fault was found: the description and the field, for the
// authoring tools' diagnostics. The package program does not show it.
struct LuogoErrore {
  Sorgente sorgente = Sorgente::nessuna;
  PosizioneCampo campo;
};

// How a reading step ended.
enum class Esito : uint8_t {
  fatto,            // read to its end
  fine_anticipata,  // error 15: the description ends early, reading goes on
  uscita,           // error exit: codice_errore is set, the call returns
  trappola,         // the failure state is set: the trap runs
};

// Fixed marks and code constants, shared with the program that loads the
// compiled files.
constexpr int16_t contrassegno_stazioni = 21332;
constexpr int16_t contrassegno_tratti = 21586;
constexpr std::string_view riempitivo = "qwertyuiopasdfghjklzxcvbnm";
constexpr int caratteri_codice = 16;

// A mountain stretch's type above this asks for markers; the type itself is
// 10 less. A stretch starting at most montagna_distanza_seguito metres after
// the previous one's end continues it, and takes montagna_tipo_seguito.
constexpr int32_t montagna_soglia_segni = 10;
constexpr int64_t montagna_distanza_seguito = 150;
constexpr int32_t montagna_tipo_seguito = 3;

// The names of a scenario's two descriptions in its folder, ROUTE_linea.txt
// and ROUTE_TRAIN-.txt: a description's name ends so.
constexpr std::string_view fine_nome_linea = "_linea.txt";
constexpr std::string_view fine_nome_treno = "-.txt";
inline std::string nome_linea_txt(const std::string& percorso) {
  return percorso + fine_nome_linea.data();
}
inline std::string nome_treno_txt(const std::string& percorso, const std::string& treno) {
  return percorso + "_" + treno + fine_nome_treno.data();
}

class Form1 {
 public:
  // cartella: the folder every file lives in (the executable's folder; a
  // temporary folder in tests). titolo: the title of the window and of the
  // message box.
  Form1(Piattaforma& piattaforma, std::string cartella, std::string titolo = "pacchetto");

  // ---- The scenario model, in its order of declaration ----
  Profilo profilo;
  std::vector<tratto> tratti;  // empty while absent
  std::array<stazione, numero_record> tabella_stazioni{};
  std::array<int32_t, 81> montagne_inizio{};
  std::array<int32_t, 81> montagne_fine{};
  int32_t numero_montagne = 0;
  int32_t profilo_attivo = 0;
  std::string nome_treno;
  std::string nome_percorso;
  std::string campo;
  int32_t ultimo_punto = 0;
  int32_t ultimo_tratto = 0;
  int32_t codice_errore = 0;
  int32_t valore_errato = 0;

  // ---- Working state of our own ----
  Piattaforma& piattaforma;
  std::string cartella;
  std::string titolo;
  // The reader's failure trap: set by any failed read or conversion during
  // memorizza_dati; the trap then runs (error 25).
  bool lettura_fallita = false;
  // The station-table record that the next sign board takes (80 downwards).
  int32_t indice_cartello = record_cartelli;
  LuogoErrore luogo_errore;
  // Who hears what the readers pass over (the authoring tools); none in the
  // package program.
  Osservatore* osservatore = nullptr;
  void avvisa(Avviso avviso, Sorgente sorgente, PosizioneCampo dove, std::string_view testo) {
    if (osservatore != nullptr) osservatore->avviso(avviso, sorgente, dove, testo);
  }
  // The keyword field in campo is read as chiave. Called once for every
  // keyword line: kept out of line, it costs each call site a call.
  [[gnu::noinline]] void annota_chiave(ParolaChiave chiave, Sorgente sorgente, PosizioneCampo dove);

  // The three compiled files and the two descriptions, in cartella.
  std::string percorso_linea_txt() const;
  std::string percorso_treno_txt() const;
  std::string percorso_linea_dat() const;
  std::string percorso_sim() const;
  std::string percorso_dat() const;

  // ---- Start-up and payload extraction (app/) ----
  // The route and train names from a validated container.
  void sc_nome_percorso_nome_treno(const contenitore::Indice& indice);
  // Writes every carried file into cartella. False (after the error stop
  // 1253) when a file cannot be written; the files written before it stay.
  bool sc_recupera_file(std::string_view pacchetto, const contenitore::Indice& indice);

  // ---- Error stop (model/form1.cpp) ----
  // Shows " Errore n. " and a, then ends the program. Under a test platform it
  // returns: callers return at once after it.
  void errore(const std::string& a);
  void errore(int32_t numero) { errore(std::to_string(numero)); }
  void errore(Errore numero) { errore(numero_di(numero)); }

  // ---- Recorders (model/) ----
  void memo_segnale(int32_t posizione, int32_t& sx, int32_t& s1, int32_t& s2, int32_t& s3,
                    int32_t& rapp, int32_t& dx, int32_t& d1, int32_t& d2, int32_t& d3,
                    int32_t& tempo);
  void memo_indicatori_v_max(int32_t posizione, int32_t& vas, int32_t& vbs, int32_t& vcs,
                             int32_t& strisces, int32_t& vad, int32_t& vbd, int32_t& vcd,
                             int32_t& strisced);
  void memo_rallentamento(int32_t x, int32_t& v, int32_t& l, int32_t& f_tt, int32_t f_ta,
                          int32_t& d_v);
  void memo_montagna(int32_t& inizio, int32_t& fine, int32_t& tipo);

  // ---- Compiled file writers (model/) ----
  // Each writes its whole table through a buffer; false when a write failed.
  bool scrivi_profilo(file_sistema::FileNuovo& file) const;
  bool scrivi_stazioni(file_sistema::FileNuovo& file) const;
  bool scrivi_tratti(file_sistema::FileNuovo& file) const;

  // ---- Readers (reader/) ----
  void memorizza_dati();
  void progressive_ordina();
  // The train reader: called by memorizza_dati after the line file has ended.
  // It never sets 25 itself: on return with lettura_fallita set, memorizza_dati runs
  // the trap (which deletes the train file).
  void leggi_treno();

  // ---- Compile driver, checks and codes (compile/) ----
  void memorizza_percorso(const int32_t& j);
  void controlla_tratti();
  int16_t minimo(int16_t x, int16_t y) const { return x > y ? y : x; }
  int16_t codice_gara_og();
  int32_t codice_gara_st();

 private:
  // ---- Line reader internals (reader/) ----
  // What the body loop of the line file leaves to its end steps.
  struct StatoCorpoLinea {
    int64_t riempimento = 0;  // the next cell whose gradient is still to be written
    int32_t pendenza = 0;     // the gradient in force
  };
  // Each step reads its line's values; on an error exit or an early end it
  // sets codice_errore, valore_errato and luogo_errore; on Esito::trappola,
  // lettura_fallita is set and luogo_errore says where.
  Esito leggi_sezione_generale(LettoreCampi& lettore);
  Esito leggi_lunghezza(LettoreCampi& lettore, PosizioneCampo dove);
  Esito leggi_ripetizione(LettoreCampi& lettore, PosizioneCampo dove);
  Esito leggi_corpo_linea(LettoreCampi& lettore, StatoCorpoLinea& stato);
  Esito leggi_pendenza(LettoreCampi& lettore, StatoCorpoLinea& stato, PosizioneCampo dove);
  Esito leggi_curva(LettoreCampi& lettore, PosizioneCampo dove);
  Esito leggi_montagna(LettoreCampi& lettore, PosizioneCampo dove);
  Esito leggi_indicatori_v_max(LettoreCampi& lettore, PosizioneCampo dove);
  Esito leggi_cartello(LettoreCampi& lettore, PosizioneCampo dove);
  // The end steps of the line file: the gradient tail and the profile tail.
  // False, with lettura_fallita set, when the gradients would run past the last cell.
  bool completa_linea(StatoCorpoLinea& stato);
  // Error 15 for a position beyond the track cells: true when p is refused.
  bool oltre_i_tratti(int64_t p, PosizioneCampo dove);
  Esito uscita_linea(Errore numero, PosizioneCampo dove);
  Esito trappola_linea(const LettoreCampi& lettore, PosizioneCampo dove);
  // The failure trap of the whole call: closes, deletes both descriptions
  // where they still exist and records 25.
  void esegui_trappola(LettoreCampi& lettore);

  // ---- Train reader internals (reader/) ----
  struct LetturaTreno;  // one reading of the train description: reader/lettura_treno.h
  struct ProfiloTreno;  // a speed-limit or adhesion step profile being laid
  Esito treno_leggi_chiave(LetturaTreno& lettura);
  Esito treno_riga(LetturaTreno& lettura);
  Esito treno_massa_frenata(LetturaTreno& lettura);
  Esito treno_vetture(LetturaTreno& lettura);
  Esito treno_velocita(LetturaTreno& lettura);
  Esito treno_aderenza(LetturaTreno& lettura);
  Esito treno_orologio(LetturaTreno& lettura);
  Esito treno_sabbia(LetturaTreno& lettura);
  Esito treno_segnale(LetturaTreno& lettura);
  Esito treno_rallentamento(LetturaTreno& lettura);
  Esito treno_abbattimento(LetturaTreno& lettura);
  Esito treno_stazione(LetturaTreno& lettura);
  Esito treno_profilo(LetturaTreno& lettura, ProfiloTreno& profilo);
  bool treno_scrivi_profilo(ProfiloTreno& profilo, int64_t fine);
  Esito treno_dopo_registrazione(LetturaTreno& lettura, int32_t posizione);
  void treno_fine_lettura(LetturaTreno& lettura);
  Esito treno_fine_anticipata(LetturaTreno& lettura, int32_t posizione);
  Esito treno_uscita(LetturaTreno& lettura, Errore codice);
  Esito treno_trappola(LetturaTreno& lettura);
};
