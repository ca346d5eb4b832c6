/*
 * Keeps one output handle for the whole program; open comes before any send, and close comes last.
 */
#include "player/midi_port.h"

#include "platform/midi/midi_out.h"

namespace MidiPort {
namespace {

std::int16_t deviceId = 0;
HMIDIOUT handle = nullptr;

constexpr DWORD fullVolume = 0xFFFFFFFFu;  // 0xFFFF on both sides

}  // namespace

void open() {
  // Cast to UINT, -1 is the MIDI mapper's device number.
  deviceId = -1;
  midiOutOpen(&handle, UINT(deviceId), 0, 0, CALLBACK_NULL);
  midiOutSetVolume(handle, fullVolume);
}

void send(const MidiShortMessage& message) { midiOutShortMsg(handle, packShortMessage(message)); }

void close() { midiOutClose(handle); }

}  // namespace MidiPort
