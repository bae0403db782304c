// Start-up of the package program, shared by the Linux and Windows faces.
#pragma once

#include <string>

#include "model/piattaforma.h"

// Runs the whole package: shows the waiting window, reads and checks the
// payload appended to the executable at percorso_eseguibile, extracts every
// carried file into the executable's folder and compiles the scenario there.
// Returns the process exit status for a normal end (0); the error stop ends
// the process itself through the platform (status 1), and under a test
// platform this returns 1 after it.
// troppo_lungo: the system could not give the executable's path, it being
// too long; the run then stops with 1255.
int avvia_pacchetto(Piattaforma& piattaforma, const std::string& percorso_eseguibile,
                    bool troppo_lungo = false);

// Makes the error stop ready before anything else takes memory: an
// allocation that fails from then on, however early, ends the process with
// the error stop 1254 through that face. avvia_pacchetto() does it itself if
// the caller has not.
void prepara_fermata(Piattaforma& piattaforma);

// Called when the system gives no more memory: the run in progress ends with
// the error stop 1254, its temporary files gone. Returns only when no run is
// in progress or the stop returned (a test face); the caller then ends the
// process.
void memoria_esaurita();
