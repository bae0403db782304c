// Names of the track cells' kinds, for the tools' reports.
#pragma once

#include <cstdint>
#include <string>

// The model's name of a kind ("segnale", "indicatore_vmax", ...); "tipo_N"
// for a number that is not a kind.
std::string kind_name(uint8_t kind);

// The kind in English words, with an article ("a signal", "a speed board").
std::string kind_words(uint8_t kind);
