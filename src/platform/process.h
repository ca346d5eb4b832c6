#pragma once
// How the process ends. The real program exits; the test harness turns the
// exit into an exception so that a scripted run can be checked afterwards.

namespace platform {

using ExitHandler = void (*)(int status);

[[noreturn]] void exitProcess(int status);
void setExitHandler(ExitHandler handler);  // nullptr: std::exit

}  // namespace platform
