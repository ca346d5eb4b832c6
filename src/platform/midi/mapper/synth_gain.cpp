#include "platform/midi/mapper/synth_gain.h"

#include <filesystem>

namespace platform {
namespace {

struct MeasuredFont {
  const char* fileName;  // default-GM.sf2 and .sf3 are links to one of these
  double gain;
};

// bench/midi/synth_gain at 48 kHz, where both peak higher than at 44.1 kHz,
// so that neither rate clips; Debian's default-GM.sf2 is one of these.
const MeasuredFont measured[] = {
    {"TimGM6mb.sf2", 0.97},
    {"FluidR3_GM.sf2", 0.88},
};

constexpr double fluidSynthDefaultGain = 0.2;

}  // namespace

double loudestCleanGain(const std::string& soundFontPath) {
  std::error_code error;
  const std::filesystem::path real = std::filesystem::canonical(soundFontPath, error);
  if (error) return fluidSynthDefaultGain;
  for (const MeasuredFont& font : measured) {
    if (real.filename() == font.fileName) return font.gain;
  }
  return fluidSynthDefaultGain;
}

}  // namespace platform
