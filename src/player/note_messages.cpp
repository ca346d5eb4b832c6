/*
 * Builds the MIDI messages for a card line's start and its characters.
 */
#include "player/note_messages.h"

namespace NoteMessages {
namespace {

constexpr std::int16_t kInstrument = 14;  // tubular bells, counted from 0
constexpr std::int16_t kProgramChange = 0xC0;
constexpr std::int16_t kNoteOn = 0x90;
constexpr std::int16_t kNoteOff = 0x80;
constexpr std::int16_t kVelocity = 127;
constexpr double kFoldThreshold = 127;
constexpr double kFoldStep = 128;

}  // namespace

MidiShortMessage lineStart() { return {kProgramChange, kInstrument, 0}; }

Note noteOf(char character) {
  // A plain char may be negative, so it goes through unsigned char. Byte 0xE9 is 233 and folds to
  // note 105; notes stay within 0 to 127.
  double code = static_cast<unsigned char>(character);
  if (code > kFoldThreshold) code -= kFoldStep;
  const auto note = static_cast<std::int16_t>(code);
  return {{kNoteOn, note, kVelocity}, {kNoteOff, note, 0}};
}

}  // namespace NoteMessages
