#pragma once
// The program's entry, its main loop and the ways it ends.

#include "platform/win/types.h"

int programEntry(HINSTANCE instance);
// One pass of the main loop.
void pollEvents();
[[noreturn]] void quitProgram();
[[noreturn]] void endProgram(int exitCode);
// The fatal error box, then the end of the process with the number's low 8 bits.
[[noreturn]] void fatalError(int errorNumber);
// The break question "Stop ?", while Ctrl+Break is held.
void checkBreak();
