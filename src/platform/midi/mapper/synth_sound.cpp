#include "platform/midi/mapper/synth_sound.h"

#include <filesystem>

namespace platform {
namespace {

const char* const soundFonts[] = {
    "/usr/share/sounds/sf2/default-GM.sf2",
    "/usr/share/sounds/sf3/default-GM.sf3",
    "/usr/share/sounds/sf2/TimGM6mb.sf2",
    "/usr/share/sounds/sf2/FluidR3_GM.sf2",
};

}  // namespace

std::string firstSoundFont() {
  for (const char* path : soundFonts) {
    std::error_code error;
    if (std::filesystem::is_regular_file(path, error)) return path;
  }
  return {};
}

// The chorus would make some programs three times louder than the rest and
// leave full volume quiet for all (see synth_gain.h). The reverb stays.
void setSynthEffects(fluid_settings_t* settings) { fluid_settings_setint(settings, "synth.chorus.active", 0); }

}  // namespace platform
