// Finds the loudest gain at which no single note of a SoundFont clips: every
// melodic program of bank 0 and the drum kit, every note at velocity 127,
// one second each, rendered offline at the rate and with the effects the
// mapper's synthesizer uses (48 kHz, FluidSynth's reverb, no chorus).
// The mapper's table of gains (synth_gain.cpp) comes from this.
//
//   synth_gain /usr/share/sounds/sf2/TimGM6mb.sf2

#include <fluidsynth.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

void quiet(int, const char*, void*) {}

constexpr int blockFrames = 64;

double peakOf(fluid_synth_t* synth, int channel, int note, int sampleRate) {
  std::vector<float> left(blockFrames), right(blockFrames);
  fluid_synth_noteon(synth, channel, note, 127);
  double peak = 0;
  for (int done = 0; done < sampleRate; done += blockFrames) {
    fluid_synth_write_float(synth, blockFrames, left.data(), 0, 1, right.data(), 0, 1);
    for (int i = 0; i < blockFrames; ++i) peak = std::max({peak, double(std::fabs(left[i])), double(std::fabs(right[i]))});
  }
  // Clears the voices and the effects' tails, so the next note starts alone.
  fluid_synth_system_reset(synth);
  return peak;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: synth_gain SOUNDFONT\n");
    return 2;
  }
  for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG}) fluid_set_log_function(level, quiet, nullptr);
  fluid_settings_t* settings = new_fluid_settings();
  fluid_settings_setnum(settings, "synth.gain", 1.0);
  fluid_settings_setint(settings, "synth.chorus.active", 0);
  fluid_settings_setnum(settings, "synth.sample-rate", 48000);
  fluid_synth_t* synth = new_fluid_synth(settings);
  if (fluid_synth_sfload(synth, argv[1], 1) == FLUID_FAILED) {
    std::fprintf(stderr, "synth_gain: cannot load %s\n", argv[1]);
    return 1;
  }
  double sampleRate = 44100;
  fluid_settings_getnum(settings, "synth.sample-rate", &sampleRate);

  double loudest = 0;
  int loudestProgram = 0, loudestNote = 0;
  for (int program = 0; program <= 128; ++program) {
    const bool drums = program == 128;  // the kit on channel 10
    const int channel = drums ? 9 : 0;
    for (int note = 0; note < 128; ++note) {
      if (!drums) fluid_synth_program_change(synth, channel, program);
      const double peak = peakOf(synth, channel, note, int(sampleRate));
      if (peak > loudest) {
        loudest = peak;
        loudestProgram = program;
        loudestNote = note;
      }
    }
  }
  std::printf("loudest note: program %d note %d, peak %.4f at gain 1\n", loudestProgram, loudestNote, loudest);
  std::printf("loudest clean gain: %.3f\n", 1.0 / loudest);
  delete_fluid_synth(synth);
  delete_fluid_settings(settings);
}
