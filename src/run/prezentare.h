// The introductory screen: what the program computes and what it needs,
// then one key. Esc ends the run.
#pragma once

#include "platforma/text_dos.h"

// Clears the console, writes the texts to `out` (flushed before the key is
// awaited) and reads one key from `fd_tastatura`. False if it was Esc.
bool prezinta_programul(iesire_dos& out, int fd_tastatura);
