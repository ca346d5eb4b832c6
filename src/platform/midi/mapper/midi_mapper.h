#pragma once
// The MIDI mapper of the real desktop. As the user chose (output_choice.h),
// it keeps for the program's whole life
//   - a JACK MIDI port, Tonebell:Tonebell, whenever a JACK server runs;
//   - an ALSA sequencer client Tonebell with one output port, whenever the
//     sequencer opens, connected at start-up to a synthesizer found there;
//   - the built-in synthesizer (FluidSynth) on PulseAudio, JACK or ALSA,
//     which sounds while neither port has a connection, so that the notes
//     are heard once, wherever the user routes them.
// Every call that may wait on a server runs on a thread of its own: the
// program's thread only hands messages over. When nothing can sound, one
// line on stderr says so; the libraries' own messages are silenced.

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>

#include "platform/midi/output_choice.h"

namespace platform {

// Installs the mapper as what MIDI_MAPPER opens and starts opening its
// outputs; returns at once. The real main calls it once, after catching
// the end signals (end_signals.h): its workers leave them to the program's
// thread. From then on an end hook closes the outputs.
void useMidiMapper(const OutputChoice& choice = {});

// How long the program's notes last when not 165 ms, before useMidiMapper:
// an output ends a note itself only when its note-off is 100 ms later.
void setMidiNoteLength(std::chrono::milliseconds length);

// For a named destination (alsa:..., jack:...): waits for it to be found
// and connected, within the bound with the process's end that follows when
// the server does not answer; one line saying why not, or nothing. An end
// signal ends the wait too, with nothing: the caller ends the process.
std::optional<std::string> midiDestinationError(std::chrono::milliseconds bound);

// Waits at most the bound until every output has opened or failed, for
// those who send at once (tests, benchmarks); false at the bound or at an
// end signal.
bool waitForMidiOutputs(std::chrono::milliseconds bound);

// Every destination found, one a line as --output takes it, with a star
// before the one auto picks; waits at most the bound on the servers.
void listMidiOutputs(std::FILE* to, std::chrono::milliseconds bound);

}  // namespace platform
