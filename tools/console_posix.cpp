/*
 * Meets the console interface with empty bodies and a false answer.
 */
#include "tools/console.h"

ConsoleText::ConsoleText() = default;
ConsoleText::~ConsoleText() = default;

bool started_from_explorer() { return false; }

void wait_for_a_key() {}
