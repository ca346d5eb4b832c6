#pragma once
// Living within the limits the process was started with (ulimit -s):
// fontconfig and the outputs' libraries crash when a stack runs out, so
// the program gives its threads stacks of a size they are known to need.

namespace platform {

// Runs work(argc, argv) on the program's thread and returns what it
// returns. Before any other thread exists, every thread is given a stack
// of 1 MiB at least (a small ulimit -s is every thread's default). The
// program's thread is the process's own, unless its stack may not grow to
// 1 MiB (fontconfig's parse of its files alone takes 84 KiB): then a
// thread with a stack of 8 MiB, the usual size.
int runWithinLimits(int (*work)(int argc, char** argv), int argc, char** argv);

}  // namespace platform
