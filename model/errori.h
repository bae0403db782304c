// Every number the error stop can show. The readers and the checks record
// one in Form1::codice_errore (0: none); the compile driver, the start-up and
// the extraction show theirs at once. docs/errors.md tells an author what each
// one means and what follows it.
#pragma once

#include <cstdint>

enum class Errore : int32_t {
  // ---- Recorded by the line and train readers and by the track cell checks ----
  lunghezza_fuori_limiti = 1,           // the line length is above 1,000,000 m or below 0
  progressiva_non_multipla = 2,         // a chainage definition off the 50 m steps
  inizio_ripetizione_non_multiplo = 3,  // the signal repetition's start off the 50 m steps
  fine_ripetizione_non_multipla = 4,    // the signal repetition's end off the 50 m steps
  ripetizione_senza_codici = 5,         // the signal repetition names neither 4 nor 9 codes
  cartello_su_cella_occupata = 6,
  abbattimento_su_cella_occupata = 7,
  stazione_non_multipla = 8,       // a station's position off the 50 m steps
  zona_stazione_non_multipla = 9,  // a station's zone length off the 100 m steps
  troppe_stazioni = 10,            // the station records reach the sign-board texts
  nessuna_cella_davanti_al_segnale = 11,
  nessuna_cella_prima_del_rallentamento = 12,
  nessuna_cella_nel_rallentamento = 13,  // or a slowdown whose end was lost
  oltre_i_tratti = 15,                   // a position beyond the track cells
  segnale_su_cella_occupata = 16,
  avviso_su_cella_occupata = 17,
  inizio_rallentamento_su_cella_occupata = 18,
  fine_rallentamento_su_cella_occupata = 19,
  preavviso_su_cella_occupata = 20,
  indicatore_vmax_su_cella_occupata = 21,
  zona_troppo_vicina = 22,       // less than 350 m after the previous station's zone
  zona_vicina_all_inizio = 24,   // a station's zone ends 100 m or less from the start
  descrizione_illeggibile = 25,  // the failure trap
  troppi_cartelli = 26,          // an 81st sign board
  troppe_montagne = 27,          // an 81st mountain stretch
  linea_assente = 101,           // no line description
  generale_assente = 102,        // no "[generale]" in the line description
  curva_non_posabile = 103,      // no curvature class, or the plan too long
  lunghezza_assente = 104,       // the general section ends without a length
  // ---- Shown at once by the compile driver, the start-up and the extraction ----
  contrassegno_occupato = 1250,  // cell 1 or record 85 already holds the fixed mark's slot
  codice_gara_occupato = 1251,   // cell 1 or record 85 already holds the code's slot
  pacchetto_danneggiato = 1252,  // a damaged or unsafe container
  scrittura_fallita = 1253,      // a file cannot be created or written
  memoria_esaurita = 1254,       // the system gave no more memory
  percorso_troppo_lungo = 1255,  // the folder's path too long for a file the run writes
  cartella_non_tenuta = 1256,    // no hold of the folder can be had
};

// The number as codice_errore holds it and the error stop shows it.
constexpr int32_t numero_di(Errore errore) { return static_cast<int32_t>(errore); }
