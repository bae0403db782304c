// The payload container appended to the package program. P is the payload
// offset, PAYLOAD_OFFSET of the top CMakeLists.txt (49,999).
//
//   offset 0        the program itself, zero-padded up to offset P
//   offset P        route name field: 100 bytes, name then zero bytes
//   offset P + 100  train name field: 100 bytes, laid out the same way
//   offset P + 200  file records up to the end of the file, each:
//                     100-byte name field, 4-byte little-endian signed
//                     content length L, then the L bytes of the content
//
// The reader checks the whole container before anything is written: every
// length against what is left, every name for what a Windows folder accepts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#ifndef PAYLOAD_OFFSET
#error "PAYLOAD_OFFSET is not defined: link the contenitore library, which defines it"
#endif

namespace contenitore {

constexpr uint64_t lunghezza_campo_nome = 100;
constexpr uint64_t inizio_percorso = PAYLOAD_OFFSET;
constexpr uint64_t inizio_treno = inizio_percorso + lunghezza_campo_nome;
constexpr uint64_t inizio_record = inizio_treno + lunghezza_campo_nome;
constexpr uint64_t testa_record = 104;  // name field and length
// The program in front of the payload must end before this offset.
constexpr uint64_t spazio_programma = inizio_percorso;

struct FileTrasportato {
  std::string nome;
  uint64_t inizio_record = 0;     // offset of the record
  uint64_t inizio_contenuto = 0;  // offset of its first content byte
  uint32_t lunghezza = 0;
};

struct Indice {
  std::string percorso;
  std::string treno;
  std::vector<FileTrasportato> file;
};

// What is wrong with a damaged container: the first fault its reader meets.
enum class TipoDanno : uint8_t {
  nessuno,
  fine_prima_dei_record,         // the file ends before the first file record
  nome_senza_zero,               // a name field has no zero byte
  nome_non_valido,               // a name is not a plain file name
  record_corto_nel_nome,         // a record is cut short in its name
  record_corto_nella_lunghezza,  // a record is cut short in its length
  lunghezza_non_positiva,        // a record's content length is 0 or less
  record_corto_nel_contenuto,    // a record is cut short in its content
};

// Where and how a container is damaged.
struct Danno {
  uint64_t posizione = 0;
  TipoDanno tipo = TipoDanno::nessuno;
};

// The damage in a short English sentence, for the tools: the package program
// shows only its error number, and holds none of these texts.
const char* testo_danno(TipoDanno tipo);

enum class TipoNome { percorso_o_treno, file };

// True when nome is a plain file name that Windows can create: 1 to 99 bytes,
// none of / \ : * ? " < > | and no byte below 0x20, not ending with a dot or a
// space, not "." or ".."; for a carried file also not a device name (CON,
// PRN, AUX, NUL, COM1 to COM9, LPT1 to LPT9, with or without an extension).
bool nome_valido(std::string_view nome, TipoNome tipo, std::string* motivo = nullptr);

// Reads and checks a whole package. False, with danno filled, when it is
// damaged or unsafe. A package without any record is not damaged.
bool leggi_indice(std::string_view pacchetto, Indice& indice, Danno& danno);

struct FileDaTrasportare {
  std::string nome;
  std::string contenuto;
};

// Builds a package: the program, zero padding, the two names and the files.
// False, with errore filled, for a program that reaches the payload offset, a name
// that nome_valido refuses, an empty file, or a file of 2^31 bytes or more.
bool scrivi_pacchetto(std::string_view programma, std::string_view percorso, std::string_view treno,
                      const std::vector<FileDaTrasportare>& file, std::string& pacchetto,
                      std::string* errore);

}  // namespace contenitore
