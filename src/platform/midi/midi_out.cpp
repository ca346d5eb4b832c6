#include "platform/midi/midi_out.h"

#include "platform/clock.h"
#include "platform/midi/midi_device.h"
#include "platform/midi/short_message.h"

struct MidiOutput {
  platform::MidiDevice* device = nullptr;
};

namespace {

platform::MidiDevice* mapperDevice = nullptr;
MidiOutput output;  // the one output; open while it has a device

bool isOpen(HMIDIOUT handle) { return handle == &output && output.device; }

}  // namespace

namespace platform {

void useMidiDevice(MidiDevice* device) {
  mapperDevice = device;
  output.device = nullptr;
}

}  // namespace platform

MMRESULT midiOutOpen(HMIDIOUT* handle, UINT deviceId, DWORD callback, DWORD instance, DWORD flags) {
  if (!handle) return MMSYSERR_INVALPARAM;
  *handle = nullptr;
  if (deviceId != MIDI_MAPPER) return MMSYSERR_BADDEVICEID;
  if (flags != CALLBACK_NULL) return MMSYSERR_INVALFLAG;
  if (callback != 0 || instance != 0) return MMSYSERR_INVALPARAM;
  if (output.device) return MMSYSERR_ALLOCATED;
  if (!mapperDevice || !mapperDevice->open()) return MMSYSERR_NODRIVER;
  output.device = mapperDevice;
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
  output.device->send(wire.bytes.data(), wire.count, platform::clockMicros());
  return MMSYSERR_NOERROR;
}

MMRESULT midiOutClose(HMIDIOUT handle) {
  if (!isOpen(handle)) return MMSYSERR_INVALHANDLE;
  output.device->close();
  output.device = nullptr;
  return MMSYSERR_NOERROR;
}
