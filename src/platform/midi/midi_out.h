#pragma once
// MIDI output as the program calls it. Device MIDI_MAPPER is the mapper:
// whatever device was installed with useMidiDevice (see midi_device.h).
// One output can be open at a time; calls on any other handle are refused.

#include "platform/win/types.h"

struct MidiOutput;
using HMIDIOUT = MidiOutput*;
using MMRESULT = UINT;

enum : UINT { MIDI_MAPPER = 0xFFFFFFFFu };
enum : DWORD { CALLBACK_NULL = 0 };

// Result codes.
enum : MMRESULT {
  MMSYSERR_NOERROR = 0,
  MMSYSERR_ERROR = 1,
  MMSYSERR_BADDEVICEID = 2,
  MMSYSERR_ALLOCATED = 4,
  MMSYSERR_INVALHANDLE = 5,
  MMSYSERR_NODRIVER = 6,
  MMSYSERR_NOTSUPPORTED = 8,
  MMSYSERR_INVALFLAG = 10,
  MMSYSERR_INVALPARAM = 11,
};

// Only CALLBACK_NULL with callback 0 is offered. On failure *handle is null.
MMRESULT midiOutOpen(HMIDIOUT* handle, UINT deviceId, DWORD callback, DWORD instance, DWORD flags);
// Low word left, high word right; 0xFFFF is full volume.
MMRESULT midiOutSetVolume(HMIDIOUT handle, DWORD volume);
// Byte 0 is the status, bytes 1 and 2 the data bytes; only as many data
// bytes as the status calls for are sent; byte 3 never is. Running status,
// system exclusive and data bytes of 0x80 or more are refused.
MMRESULT midiOutShortMsg(HMIDIOUT handle, DWORD message);
// Everything sent before reaches the device before the close returns. An
// output still open when the process ends is closed then.
MMRESULT midiOutClose(HMIDIOUT handle);
