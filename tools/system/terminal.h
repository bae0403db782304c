// Where the standard output goes. One face per system.
#pragma once

// True when the standard output is a terminal (a console window on Windows)
// rather than a file or a pipe.
bool output_is_a_terminal();
