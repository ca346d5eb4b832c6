/*
 * Keeps one bit per channel and key from the messages sent, and turns the bits still set into
 * closing messages.
 */
#include "platform/midi/mapper/sounding_notes.h"

namespace platform {

void SoundingNotes::note(const std::uint8_t* bytes, std::size_t count) {
  if (count < 3) return;
  const unsigned kind = bytes[0] >> 4, channel = bytes[0] & 0x0F, key = bytes[1] & 0x7F;
  // A note-on with velocity 0 counts as a note-off: 90 3C 40 sets key 60 on channel 0, 90 3C 00
  // clears it.
  if (kind == 0x9 && bytes[2] > 0) {
    sounding_[channel].set(key);
    // Outlasts the note-off, so the channel still gets its All Notes Off.
    played_.set(channel);
  } else if (kind == 0x8 || kind == 0x9) {
    sounding_[channel].reset(key);
  } else if (kind == 0xB && (bytes[1] == 0x78 || bytes[1] == 0x7B)) {  // All Sound Off, All Notes Off
    sounding_[channel].reset();
  }
}

std::vector<std::array<std::uint8_t, 3>> SoundingNotes::takeClosingMessages() {
  std::vector<std::array<std::uint8_t, 3>> messages;
  for (std::uint8_t channel = 0; channel < 16; ++channel)
    for (std::uint8_t key = 0; key < 128; ++key)
      if (sounding_[channel].test(key)) messages.push_back({std::uint8_t(0x80 | channel), key, 0});
  for (std::uint8_t channel = 0; channel < 16; ++channel)
    if (played_.test(channel)) messages.push_back({std::uint8_t(0xB0 | channel), 0x7B, 0});
  sounding_ = {};
  played_.reset();
  return messages;
}

}  // namespace platform
