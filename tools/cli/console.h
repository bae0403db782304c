// The console the tool writes to. On Windows a console shows the tool's UTF-8
// text right only when set to UTF-8, and a console window that Explorer opened
// for the tool alone closes the moment the tool ends. One face per system:
// on Linux a terminal needs none of this.
#pragma once

// Sets a Windows console to UTF-8 text until the tool ends, when the console
// gets its own code page back: it may be the author's command prompt, which
// outlives the tool.
void show_utf8_text_in_console();

// True when the tool was started from Explorer (double-clicked, or a folder
// dropped onto it): the console window was opened for the tool alone. Never
// on Linux.
//
// Test hook: the environment variable SCENARIO_TEST_FROM_EXPLORER=1 makes it
// true on Windows, so that the tests can start the tool so under wine, where
// no console is made for it.
bool started_from_explorer();

// Asks for a key and waits for one, so that the window stays open to be read.
// From a console window, a key press; with standard input redirected (the
// tests), a byte of it or its end.
void wait_for_a_key();
