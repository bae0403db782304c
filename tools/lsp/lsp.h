// scenario lsp: the language server for the line and train descriptions,
// over standard input and output.
#pragma once

// Serves until the editor's exit notification or the end of the input; the
// exit status the protocol asks for (0 after a shutdown request).
int run_lsp();
