// Keyword tests of the line description shared by its reading steps.
#pragma once

#include <string_view>

// A field that stands for a comment: it holds a hyphen anywhere.
bool e_commento(std::string_view campo);

// A section header: it holds "[" and "]" and, leaving out its leading spaces,
// does not begin with a hyphen.
bool e_intestazione(std::string_view campo);

// True when the field holds every word of one of the general section's
// keyword groups, letters compared without regard to case.
bool ha_parole_generali(std::string_view campo);

// True when the field holds every word of one of the general section's
// case-sensitive groups without regard to case, but not byte for byte.
bool generale_con_maiuscole(std::string_view campo);

// The general section's keyword groups.
bool gruppo_lunghezza(std::string_view campo);  // case-insensitive
bool gruppo_progressiva_tre(std::string_view campo);
bool gruppo_progressiva_due(std::string_view campo);
bool gruppo_progressiva_uno(std::string_view campo);
bool gruppo_sfondo_uno(std::string_view campo);
bool gruppo_sfondo_due(std::string_view campo);
bool gruppo_sfondo_tre(std::string_view campo);
bool gruppo_ripetizione(std::string_view campo);
