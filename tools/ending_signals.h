// Ctrl-C, a termination or a hang-up end the tool as they would, but only
// after its temporary folders are removed.
#pragma once

// Blocks the three signals in the calling thread, which threads started later
// inherit, and waits for them on a thread of its own. Called first in main,
// before any other thread exists.
void remove_temp_folders_on_ending_signals();
