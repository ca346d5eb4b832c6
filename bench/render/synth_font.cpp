// The SoundFont the built-in synthesizer loads and its gain at full volume,
// for FluidSynth's own command line to render alike: prints "FONT GAIN".
//   synth_font
#include <cstdio>

#include "platform/midi/mapper/synth_gain.h"
#include "platform/midi/mapper/synth_sound.h"

int main() {
  const std::string font = platform::firstSoundFont();
  if (font.empty()) {
    std::fprintf(stderr, "synth_font: no General MIDI SoundFont is installed\n");
    return 1;
  }
  std::printf("%s %.3f\n", font.c_str(), platform::loudestCleanGain(font));
  return 0;
}
