#pragma once
// Living within the limits the process was started with (ulimit -v, -d,
// -s). FluidSynth, libpulse, GLib and fontconfig crash or abort when an
// allocation fails or a stack runs out; so the program makes its threads'
// needs small and known, and a part that the limits leave no room for is
// left out beforehand, with one line that says so.

#include <cstdint>
#include <string>

namespace platform {

// Runs work(argc, argv) on the program's thread and returns what it
// returns. Before any other thread exists, every thread is given one
// malloc arena to share (a thread's own reserves 64 MiB of address space
// and more) and a stack of 1 MiB at least (a small ulimit -s is every
// thread's default). The program's thread is the process's own, unless
// its stack may not grow to 1 MiB (fontconfig's parse of its files alone
// takes 84 KiB): then a thread with a stack of 8 MiB, the usual size.
int runWithinLimits(int (*work)(int argc, char** argv), int argc, char** argv);

// The bytes the limits on memory leave the process now: the address space
// (ulimit -v) less what is mapped, and the data (ulimit -d) less what is
// written to; UINT64_MAX under neither.
std::uint64_t memoryRoom();

// What each thread started from here on takes for its stack.
std::uint64_t threadStackBytes();

// Room the window and the program's thread need, which the outputs leave
// them.
std::uint64_t windowMemory();

// For a line that says what was left out: "ulimit -v or -d leaves 213 of
// the 502 MiB needed".
std::string memoryShortfall(std::uint64_t room, std::uint64_t need);

}  // namespace platform
