#pragma once
// A line of text becomes a melody: every byte one note, echoed on the
// console, with a stop poll after each note. The notes are tubular bells on
// channel 1, 165 ms long, unless the user chose otherwise.

#include <cstdint>
#include <string_view>

#include "tune/note_settings.h"

namespace NotePlayer {

// The notes as the command line chose them; the defaults until then.
void useSettings(const NoteSettings& settings);

void playLine(std::string_view line);
// One poll: the oldest key entry is taken; true when it is Esc or a mouse
// button is held now.
bool pollStopRequest();
// Sleeps until the next poll could answer otherwise: a key entry or keyboard
// message to take, a pointer button, or the moment a take lets every
// waiting message through.
void waitForStopRequest();
// Waits a note's length, asleep; a press of the break key ends it early.
void pauseMillis(std::uint32_t millis);

}  // namespace NotePlayer
