// The ground plan is built metre by metre: each new point follows from the
// last step of the line, the difference of the two points before it.
#pragma once

#include "model/profilo.h"

// Appends the next point on the straight: the last step repeated.
// REQUIRES: prossimo() from 2 to ultimo_punto().
void punto_dritto(Profilo& profilo);

// Appends the next point on a curve of turn rate c (radians per metre, below
// 0 for a left-hand curve): the last step turned by about c.
// REQUIRES: prossimo() from 2 to ultimo_punto().
void punto_curvo(Profilo& profilo, double c);
