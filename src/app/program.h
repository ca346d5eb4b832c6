#pragma once
// The program's entry, its main loop and the ways it ends.

#include "main_window/program_end.h"
#include "platform/win/types.h"

int programEntry(HINSTANCE instance);
// One pass of the main loop.
void pollEvents();
// The quit steps: the MIDI port, the main window, then endProgram(0).
[[noreturn]] void quitProgram();
