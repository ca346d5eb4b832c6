#pragma once
// The built-in synthesizer's sound straight to ALSA's default device, when
// no sound server runs: FluidSynth's own driver, which renders on its own
// thread for as long as it is open. There is no server to go away here.

#include <fluidsynth.h>

namespace platform {

class Synth;

class AlsaAudioOutput {
 public:
  AlsaAudioOutput() = default;
  ~AlsaAudioOutput() { close(); }
  AlsaAudioOutput(const AlsaAudioOutput&) = delete;
  AlsaAudioOutput& operator=(const AlsaAudioOutput&) = delete;

  bool open(Synth& synth);  // on a worker: opening the device may wait
  // Whether the device open would play on opens now; on a worker too.
  static bool deviceAnswers();
  void close();

 private:
  fluid_audio_driver_t* driver_ = nullptr;
};

}  // namespace platform
