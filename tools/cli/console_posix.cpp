/*
 * Does nothing, since a terminal here needs no setting up.
 */
#include "tools/cli/console.h"

void show_utf8_text_in_console() {}

bool started_from_explorer() { return false; }

void wait_for_a_key() {}
