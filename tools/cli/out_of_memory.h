// Running out of memory anywhere in the tool, in its own code or in the
// core's compile (which is built without exceptions and cannot pass one on),
// ends the tool with a message and exit status 1, its temporary folders
// removed.
#pragma once

// Installs the handler. Called first in main.
void end_cleanly_when_memory_runs_out();
