#pragma once
// The ways the program ends that every part of it may take: the end of the
// process, the fatal error box and the break question.

[[noreturn]] void endProgram(int exitCode);
// The fatal error box, then the end of the process with the number's low 8 bits.
[[noreturn]] void fatalError(int errorNumber);
// The break question "Stop ?", while Ctrl+Break is held.
void checkBreak();
