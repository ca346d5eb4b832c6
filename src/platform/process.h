#pragma once
// How the process ends. Every end (the program's own, a signal, a fatal
// error, a lost display, an end before the window opens) calls exitProcess,
// or exitProcessBySignal where a render ends by the signal it took.
// Three owners register end hooks: the MIDI output the program opened
// (midiOutOpen), which turns off the sounding note; the MIDI mapper, which
// leaves its servers; and a render's output file, which removes its
// unfinished temporary. The display registers none, as the end of the
// process closes its connection. The hooks run last in, first out, once
// each, each within its owner's bound. Then the process ends with _exit: no
// static destructor runs while a worker may still be inside a server's
// library. The test harness turns the end into an exception instead, so
// that a scripted run can be checked afterwards.

namespace platform {

using ExitHandler = void (*)(int status);
using EndHook = void (*)(void* owner);

// Runs the end hooks, then ends the process with the status's low 8 bits.
[[noreturn]] void exitProcess(int status);
// Runs the end hooks, then ends the process as the end signal taken would
// have ended it, so that whoever started it sees the signal (a shell, for
// one, then stops its script); the test harness gets 128 + its number.
[[noreturn]] void exitProcessBySignal(int signal);
void setExitHandler(ExitHandler handler);  // nullptr: the process ends

// Registered once per owner; a hook registered again keeps its place.
// Removing it (the owner closed its resource itself) is harmless twice.
void addEndHook(EndHook hook, void* owner);
void removeEndHook(EndHook hook, void* owner);

// An end that the program does not ask for (the session ends, the display
// is lost) exits with its usual status, or with the one kept here: the
// fatal error box keeps its error's, so that the process ends with it
// whatever closes the box.
void keepExitStatus(int status);
[[noreturn]] void exitProcessUnasked(int usualStatus);

}  // namespace platform
