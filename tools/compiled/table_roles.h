// Which records of a station table hold stations and which hold sign-board
// texts, read back from the table alone: the one walk of the stations, for a
// decoded file and a compile's table alike.
#pragma once

#include "tools/compiled/compiled_files.h"

// The stations take records 1 upwards, without gaps: the number of them.
int station_count(const StationTable& table);

// The sign-board texts take records 80 downwards, text only: the lowest such
// record, or 81 when there is none.
int lowest_sign_record(const StationTable& table);
