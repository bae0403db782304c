// Steps of the compile driver that the tests drive on their own.
#pragma once

class Form1;

// Plants the two fixed marks and the two competition codes into record 85 and
// track cell 1. When a slot already holds a value it raises the error stop
// (1250 for the marks, 1251 for the codes) and returns false at once.
// REQUIRES: the track cells exist (cell 1 at least).
bool pianta_segni_e_codici(Form1& form);
