#pragma once
// The MIDI mapper of the real desktop: MIDI_MAPPER opens the first of
//   1. an external destination: the ALSA sequencer, then a running JACK server;
//   2. the built-in synthesizer (FluidSynth) on PulseAudio, JACK or ALSA;
// and fails when neither can be had, so the program plays silently.
// Nothing is printed, whatever the libraries would like to say.

namespace platform {

// Installs the mapper as what MIDI_MAPPER opens; the real main calls it once.
void useMidiMapper();

}  // namespace platform
