/*
 * Builds channel messages from the settings and one character at a time, keeping no state between
 * calls.
 */
#include "tune/note_messages.h"

namespace NoteMessages {
namespace {

constexpr std::int16_t kProgramChange = 0xC0;
constexpr std::int16_t kNoteOn = 0x90;
constexpr std::int16_t kNoteOff = 0x80;
constexpr std::int16_t kVelocity = 127;
constexpr double kFoldThreshold = 127;
constexpr double kFoldStep = 128;
constexpr int kHighestNote = 127;
constexpr int kOctave = 12;

// A note moved below 0 or above 127 keeps its pitch class: the nearest
// octave inside the range.
int intoRange(int note) {
  while (note < 0) note += kOctave;
  while (note > kHighestNote) note -= kOctave;
  return note;
}

}  // namespace

std::optional<MidiShortMessage> lineStart(const NoteSettings& settings) {
  if (!settings.program) return std::nullopt;
  // The channel is OR'ed into the kind, so it must stay within 0-15: 16 would turn 0xC0 into 0xD0.
  return MidiShortMessage{std::int16_t(kProgramChange | settings.channel), *settings.program, 0};
}

Note noteOf(char character, const NoteSettings& settings) {
  // Unsigned first, or a byte above 127 would be negative where char is signed.
  double code = static_cast<unsigned char>(character);
  if (code > kFoldThreshold) code -= kFoldStep;
  // Code 200 folds to 72; transposed by 60 it is 132, brought back to 120.
  const auto note = static_cast<std::int16_t>(intoRange(static_cast<int>(code) + settings.transpose));
  return {{std::int16_t(kNoteOn | settings.channel), note, kVelocity},
          {std::int16_t(kNoteOff | settings.channel), note, 0}};
}

}  // namespace NoteMessages
