#pragma once
// What a card line sends, wherever it goes: the program change that starts
// the line, then for every character one note, struck and, a note's length
// later, released. The note player sends these as it plays; the renderer
// writes them down with their moments.

#include <optional>

#include "tune/midi_short_message.h"
#include "tune/note_settings.h"

namespace NoteMessages {

struct Note {
  MidiShortMessage on;
  MidiShortMessage off;
};

// The instrument on the channel, unless the destination keeps its own.
std::optional<MidiShortMessage> lineStart(const NoteSettings& settings);
// The character's code is the note, codes above 127 folded down by 128;
// then the transposition, a note it takes out of 0-127 brought back by
// whole octaves.
Note noteOf(char character, const NoteSettings& settings);

}  // namespace NoteMessages
