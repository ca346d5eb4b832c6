#include "platform/midi/midi_out.h"

#include "platform/clock.h"
#include "platform/midi/midi_device.h"
#include "platform/midi/short_message.h"
#include "platform/process.h"

// The one output: the device MIDI_MAPPER opens, and the one open now.
struct MidiOutput {
  platform::MidiDevice* installed = nullptr;
  platform::MidiDevice* device = nullptr;
};

namespace {

MidiOutput output;  // open while it has a device

bool isOpen(HMIDIOUT handle) { return handle == &output && output.device; }

// However the process ends, the device turns off what it sounds.
void closeAtEnd(void*) {
  if (!output.device) return;
  output.device->close();
  output.device = nullptr;
}

}  // namespace

namespace platform {

void useMidiDevice(MidiDevice* device) {
  output = {device, nullptr};
  platform::removeEndHook(closeAtEnd, &output);
}

}  // namespace platform

MMRESULT midiOutOpen(HMIDIOUT* handle, UINT deviceId, DWORD callback, DWORD instance, DWORD flags) {
  if (!handle) return MMSYSERR_INVALPARAM;
  *handle = nullptr;
  if (deviceId != MIDI_MAPPER) return MMSYSERR_BADDEVICEID;
  if (flags != CALLBACK_NULL) return MMSYSERR_INVALFLAG;
  if (callback != 0 || instance != 0) return MMSYSERR_INVALPARAM;
  if (output.device) return MMSYSERR_ALLOCATED;
  if (!output.installed || !output.installed->open()) return MMSYSERR_NODRIVER;
  output.device = output.installed;
  platform::addEndHook(closeAtEnd, &output);
  *handle = &output;
  return MMSYSERR_NOERROR;
}

MMRESULT midiOutSetVolume(HMIDIOUT handle, DWORD volume) {
  if (!isOpen(handle)) return MMSYSERR_INVALHANDLE;
  const bool done = output.device->setVolume(LOWORD(volume), HIWORD(volume));
  return done ? MMSYSERR_NOERROR : MMSYSERR_NOTSUPPORTED;
}

MMRESULT midiOutShortMsg(HMIDIOUT handle, DWORD message) {
  if (!isOpen(handle)) return MMSYSERR_INVALHANDLE;
  const platform::ShortMessageBytes wire = platform::unpackShortMessage(message);
  if (wire.count == 0) return MMSYSERR_INVALPARAM;
  // Due at the millisecond the program's clock reads, the unit it times its
  // notes in, and which the pause after a note-on then counts from.
  output.device->send(wire.bytes.data(), wire.count, platform::messageMoment());
  return MMSYSERR_NOERROR;
}

MMRESULT midiOutClose(HMIDIOUT handle) {
  if (!isOpen(handle)) return MMSYSERR_INVALHANDLE;
  output.device->close();
  output.device = nullptr;
  platform::removeEndHook(closeAtEnd, &output);
  return MMSYSERR_NOERROR;
}
