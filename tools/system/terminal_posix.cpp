/*
 * Asks isatty about the standard output; a failed call counts as no terminal.
 */
#include <unistd.h>

#include "tools/system/terminal.h"

bool output_is_a_terminal() { return isatty(STDOUT_FILENO) == 1; }
