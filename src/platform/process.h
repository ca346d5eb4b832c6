#pragma once
// How the process ends. The real program exits; the test harness turns the
// exit into an exception so that a scripted run can be checked afterwards.

namespace platform {

using ExitHandler = void (*)(int status);
using EndAction = void (*)();

// Runs the end action, then ends the process with the status's low 8 bits.
[[noreturn]] void exitProcess(int status);
void setExitHandler(ExitHandler handler);  // nullptr: std::exit

// What must happen before the process ends, however it ends (the MIDI
// output turns its notes off); run once by the next exitProcess.
void setEndAction(EndAction action);  // nullptr: nothing

// An end that the program does not ask for (the session ends, the display
// is lost) exits with its usual status, or with the one kept here: the
// fatal error box keeps its error's, so that the process ends with it
// whatever closes the box.
void keepExitStatus(int status);
[[noreturn]] void exitProcessUnasked(int usualStatus);

}  // namespace platform
