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

constexpr std::uint64_t mebibyte = 1024 * 1024;
// Measured rendering with TimGM6mb (6 MiB): 13 MiB beside the samples.
constexpr std::uint64_t synthOwn = 24 * mebibyte;
// An .sf3 holds its samples compressed, to about a tenth.
constexpr std::uint64_t compression = 10;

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

std::uint64_t synthMemory(const std::string& soundFont) {
  std::error_code error;
  const std::uint64_t size = std::filesystem::file_size(soundFont, error);
  if (error) return synthOwn;
  return synthOwn + (soundFont.ends_with(".sf3") ? compression * size : size);
}

}  // namespace platform
