#pragma once
// A line of text becomes a melody: every byte one note on channel 1,
// 165 ms long, echoed on the console, with a stop poll after each note.

#include <cstdint>
#include <string_view>

namespace NotePlayer {

void playLine(std::string_view line);
// One poll: the oldest key entry is taken; true when it is Esc or a mouse
// button is held now.
bool pollStopRequest();
// Sleeps until the next poll could answer otherwise: a key entry or keyboard
// message to take, a pointer button, or the moment a take lets every
// waiting message through.
void waitForStopRequest();
// Waits count ticks of 55 ms, asleep; a press of the break key ends it early.
void pauseTicks(std::uint16_t count);

}  // namespace NotePlayer
