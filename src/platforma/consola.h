// The text console: clearing the screen and reading one key.
#pragma once

#include "platforma/text_dos.h"

enum class tasta { esc, alta };

// Clears the terminal and puts the cursor at its top left. The escape codes
// go to standard output only when it is a terminal; when it is redirected
// they go to the controlling terminal, if there is one, never into the file.
void sterge_ecranul(iesire_dos& out);

// Reads one key from `fd`.
// - A terminal: one key, without echo and without Enter. A 27 followed at
//   once by more bytes is an arrow or function key, not Esc, and the rest
//   of its sequence is consumed. The terminal's settings are restored on
//   every way out; an interrupt, quit, hang-up or termination signal while
//   waiting restores them and then ends the process by that signal. A
//   suspend (Ctrl-Z) restores them and then stops the process; when it is
//   continued, after any stop, key mode is set again.
// - Anything else: one byte; end of input (or no input at all) is a key
//   other than Esc.
tasta citeste_o_tasta(int fd);
