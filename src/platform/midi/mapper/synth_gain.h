#pragma once
// Full volume on the built-in synthesizer: the loudest gain at which no single
// note of its SoundFont clips, measured offline (bench/midi/synth_gain).

#include <string>

namespace platform {

// For a SoundFont not measured: FluidSynth's own default gain.
double loudestCleanGain(const std::string& soundFontPath);

}  // namespace platform
