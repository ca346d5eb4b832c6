#pragma once
// MIDI output as the program calls it. Device MIDI_MAPPER is the mapper:
// an external destination, else the built-in synthesizer, else nothing.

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
  MMSYSERR_INVALHANDLE = 5,
  MMSYSERR_NODRIVER = 6,
};

MMRESULT midiOutOpen(HMIDIOUT* handle, UINT deviceId, DWORD callback, DWORD instance, DWORD flags);
MMRESULT midiOutSetVolume(HMIDIOUT handle, DWORD volume);
MMRESULT midiOutShortMsg(HMIDIOUT handle, DWORD message);
MMRESULT midiOutClose(HMIDIOUT handle);
