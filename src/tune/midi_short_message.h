#pragma once
// One MIDI channel message as the note player builds it.

#include <cstdint>

#include "platform/win/types.h"

struct MidiShortMessage {
  std::int16_t status = 0;  // kind in the high 4 bits, channel (0 = channel 1) in the low 4
  std::int16_t data1 = 0;   // program number or note number
  std::int16_t data2 = 0;   // velocity; 0 for a program change
};

// status + data1 x 256 + data2 x 65536, each from its low 8 bits; byte 3 is 0.
constexpr DWORD packShortMessage(const MidiShortMessage& message) {
  return DWORD(message.status & 0xFF) | (DWORD(message.data1 & 0xFF) << 8) |
         (DWORD(message.data2 & 0xFF) << 16);
}
