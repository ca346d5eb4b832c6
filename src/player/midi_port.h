#pragma once
// The program's one MIDI output, on the MIDI mapper at full volume. Results
// are not looked at: without MIDI the program simply plays silently.

#include "tune/midi_short_message.h"

namespace MidiPort {

void open();  // once, at start-up
void send(const MidiShortMessage& message);
void close();  // first step of quitting

}  // namespace MidiPort
