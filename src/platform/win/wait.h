#pragma once
// Waiting between polls. A loop of the program that waits for input or for
// the clock says so with one of these calls, and sleeps until exactly that:
// the input it names, a signal, or its deadline. PeekMessage never sleeps.

#include "platform/win/types.h"

// What a wait wakes for.
enum : DWORD {
  QS_KEY = 0x0001,          // keys, the break key included
  QS_MOUSEMOVE = 0x0002,
  QS_MOUSEBUTTON = 0x0004,  // pointer buttons, anywhere on the screen
  QS_POSTMESSAGE = 0x0008,  // messages the desktop posts: sizes, moves, close requests
  QS_PAINT = 0x0010,        // a window lost pixels and needs painting
  QS_MOUSE = QS_MOUSEMOVE | QS_MOUSEBUTTON,
  QS_INPUT = QS_MOUSE | QS_KEY,
  QS_ALLINPUT = QS_INPUT | QS_POSTMESSAGE | QS_PAINT,
};

inline constexpr DWORD INFINITE = 0xFFFFFFFF;
inline constexpr DWORD WAIT_OBJECT_0 = 0;
inline constexpr DWORD WAIT_TIMEOUT = 0x0100;
inline constexpr DWORD WAIT_FAILED = 0xFFFFFFFF;

// Returns WAIT_OBJECT_0 + count when input of a kind in wakeMask arrives
// after the call, WAIT_TIMEOUT when the clock has moved on by milliseconds
// (counted from its last whole millisecond, and never later than that
// millisecond's start; it wakes a head start before then, the clock reading
// the deadline, see clock.h). Woken by input before then, the clock reads
// the moment it woke until the next wait ends.
// While it waits for keys or buttons, a press released before the next
// GetAsyncKeyState of its key still reads as down there once. There are no
// kernel objects to wait for: count must be 0.
DWORD MsgWaitForMultipleObjects(DWORD count, const void* const* handles, bool waitAll, DWORD milliseconds,
                                DWORD wakeMask);
// Sleeps until a new message or input arrives (messages already waiting do
// not count: the caller has looked at them).
bool WaitMessage();
