// The built-in synthesizer with the default SoundFont.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/midi/mapper/synth.h"
#include "platform/midi/mapper/synth_sound.h"

namespace {

long rssAnonBytes() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.starts_with("RssAnon:")) return std::stol(line.substr(8)) * 1024;
  return -1;
}

// What load takes of memory, in a process of its own, so that nothing
// loaded before (FluidSynth shares the samples of a file loaded twice) is
// counted or reused; -1 when the load fails.
long memoryOfLoad(const std::function<bool()>& load) {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  const pid_t child = fork();
  if (child < 0) {
    close(fds[0]);
    close(fds[1]);
    return -1;
  }
  if (child == 0) {
    const long before = rssAnonBytes();
    const long grew = load() ? rssAnonBytes() - before : -1;
    const ssize_t written = write(fds[1], &grew, sizeof grew);
    _exit(written == sizeof grew ? 0 : 1);
  }
  close(fds[1]);
  long grew = -1;
  if (read(fds[0], &grew, sizeof grew) != sizeof grew) grew = -1;
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return grew;
}

// FluidSynth's own way: every sample of the SoundFont in memory.
bool loadWholeSoundFont(const std::string& font) {
  fluid_settings_t* settings = new_fluid_settings();
  fluid_settings_setint(settings, "synth.lock-memory", 0);
  fluid_settings_setnum(settings, "synth.sample-rate", 48000);
  platform::setSynthEffects(settings);
  fluid_synth_t* synth = new_fluid_synth(settings);
  return synth && fluid_synth_sfload(synth, font.c_str(), 1) != FLUID_FAILED;
}

// It holds the samples of the programs its channels select, not the whole
// SoundFont, and the tune's bells are selected with it, so that neither a
// note nor the program change before it loads samples on the sending
// thread, under the lock the audio thread waits for.
TEST(Synth, LoadsOnlyWhatItPlaysAndTheBellsFirst) {
  const std::string font = platform::firstSoundFont();
  if (font.empty()) GTEST_SKIP() << "no General MIDI SoundFont installed";
  const auto fontBytes = long(std::filesystem::file_size(font));
  const long whole = memoryOfLoad([&] { return loadWholeSoundFont(font); });
  // Kept to the child's end.
  const long ours = memoryOfLoad([] { return (new platform::Synth)->load(48000); });
  ASSERT_GT(whole, 0);
  ASSERT_GT(ours, 0);
  EXPECT_LT(ours, whole - fontBytes / 2) << font << " of " << fontBytes << " bytes: " << ours
                                         << " bytes loaded, against " << whole << " for the whole SoundFont";

  platform::Synth synth;
  ASSERT_TRUE(synth.load(48000));
  int soundFont = 0;
  int bank = -1;
  int program = -1;
  ASSERT_EQ(fluid_synth_get_program(synth.synth(), 0, &soundFont, &bank, &program), FLUID_OK);
  EXPECT_EQ(bank, 0);
  EXPECT_EQ(program, 14) << "tubular bells on channel 1";
}

}  // namespace
