// Records of the scenario model: the station table's record and the track cell.
#pragma once

#include <cstdint>
#include <string>

// One record of tabella_stazioni. Fields in their order of declaration, which
// is also their order in the compiled ".sim" file.
struct stazione {
  uint8_t tipo = 0;
  int32_t inizio_zona = 0;
  int32_t fine_zona = 0;
  int32_t posizione = 0;
  uint8_t dato_4 = 0;
  std::string nome;  // 8-bit text, bytes as read
  int16_t dato_7 = 0;
  int16_t dato_8 = 0;
  int16_t dato_10 = 0;
  int16_t dato_11 = 0;
  int16_t dato_12 = 0;
  uint8_t dato_9 = 0;
  uint8_t dato_13 = 0;
  uint8_t dato_6 = 0;
  uint8_t dato_5 = 0;
  int32_t orario = 0;

  bool operator==(const stazione&) const = default;
};

// A cleared record, every field zero and the name empty, is how each record
// of the table starts and how an unused one stays.
inline void azzera(stazione& record) { record = stazione{}; }
inline bool azzerato(const stazione& record) { return record == stazione{}; }

// One track cell: 50 m of line. Fields in their order of declaration, which is
// also their order in the compiled ".dat" file (15 bytes a cell).
struct tratto {
  uint8_t tipo = 0;
  int16_t valore_1 = 0;
  int16_t valore_2 = 0;
  int16_t valore_3 = 0;
  int16_t valore_4 = 0;
  uint8_t tempo_segnale = 0;
  uint8_t codice_avvicinamento = 0;
  uint8_t tipo_montagna = 0;
  uint8_t velocita_limite = 0;
  uint8_t pendenza = 0;
  uint8_t aderenza = 0;
};

// Kinds of a track cell (tratto::tipo). 7, 8 and 9 are not used.
enum tipo_tratto : uint8_t {
  libero = 0,
  segnale = 1,
  fine_rallentamento = 2,
  inizio_rallentamento = 3,
  avviso_rallentamento = 4,
  preavviso_rallentamento = 5,
  indicatore_vmax = 6,
  fermata = 10,
  montagna = 11,
  abbattimento = 12,
  abbattimento_senza_valore = 13,
  cartello_indicatore = 14,
};

// A cell is free when nothing is placed in it, or only a mountain marker.
inline bool libera(const tratto& cella) { return cella.tipo == libero || cella.tipo == montagna; }

// Reserved records of tabella_stazioni.
constexpr int numero_record = 87;
constexpr int record_cartelli = 80;  // sign-board texts, from 80 downwards
constexpr int record_progressiva_tre = 81;
constexpr int record_progressiva_due = 82;
constexpr int record_progressiva_uno = 83;
constexpr int record_treno_linea = 84;  // braked mass, line length, cars
constexpr int record_sfondi = 85;       // backgrounds, route name, mark, code
constexpr int record_ripetizione = 86;  // signal repetition, train name, sand, clock
