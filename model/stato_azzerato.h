// State of the package program that starts at zero. On Windows, with a
// section for each object, the compiler would give each such object
// initialised data of its own, and the program a data section in its file:
// it goes with the zeroed data instead.
#pragma once

#ifdef _WIN32
#define ZEROED_STATE __attribute__((section(".bss")))
#else
#define ZEROED_STATE
#endif
