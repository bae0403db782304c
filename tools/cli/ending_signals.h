// Ctrl-C, a termination or a hang-up end the tool as they would, but only
// after its temporary folders are removed. On Windows the same for Ctrl-C,
// Ctrl-Break and the console window closed, or the user logging off.
#pragma once

// On Linux: blocks the three signals in the calling thread, which threads
// started later inherit, and waits for them on a thread of its own. On
// Windows: a console control handler, which the system runs on a thread of
// its own. Called first in main, before any other thread exists.
void remove_temp_folders_on_ending_signals();
