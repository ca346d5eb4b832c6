#include "platform/midi/mapper/synth.h"

#include <dlfcn.h>

#include <algorithm>
#include <cmath>

#include "platform/midi/mapper/synth_gain.h"
#include "platform/midi/mapper/synth_sound.h"

namespace platform {
namespace {

// Silence this long after the last sound (the reverb's tail included) lets
// the output rest.
constexpr double restSeconds = 1.0;

// Tubular bells on the first channel: what the tune plays unless the user
// chose otherwise.
constexpr int bellsChannel = 0;
constexpr int bellsProgram = 14;

// Whether any sample is above about -100 dBFS.
bool sounds(const float* samples, int count) {
  constexpr float silent = 1e-5f;
  return std::any_of(samples, samples + count, [](float sample) { return sample > silent || sample < -silent; });
}

// FluidSynth built with OpenMP loads a SoundFont's samples on a team of as
// many threads as there are cores, each with its stack and its malloc
// arena (a gigabyte of address space on 16 cores), and libgomp ends the
// whole process when it cannot make one. The samples load on the calling
// thread alone: for a General MIDI SoundFont that is also faster (17 ms
// against 40 to 60 ms here). The call is looked up, as FluidSynth without
// OpenMP brings no libgomp.
void loadOnThisThreadOnly() {
  using SetThreads = void (*)(int);
  if (auto set = reinterpret_cast<SetThreads>(dlsym(RTLD_DEFAULT, "omp_set_num_threads"))) set(1);
}

}  // namespace

Synth::~Synth() {
  // The synthesizer goes before the settings it was made from.
  if (synth_) delete_fluid_synth(synth_);
  if (settings_) delete_fluid_settings(settings_);
}

bool Synth::load(double sampleRate) {
  soundFont_ = firstSoundFont();
  const std::string& font = soundFont_;
  if (font.empty()) return false;
  settings_ = new_fluid_settings();
  if (!settings_) return false;
  fluid_settings_setint(settings_, "synth.lock-memory", 0);
  // Only the samples of the programs the channels select are loaded, not
  // the whole SoundFont (150 MB for FluidR3). They load when a channel
  // selects a program, on the selecting thread and under the lock the
  // audio thread waits for.
  fluid_settings_setint(settings_, "synth.dynamic-sample-loading", 1);
  fluid_settings_setnum(settings_, "synth.sample-rate", sampleRate);
  setSynthEffects(settings_);
  synth_ = new_fluid_synth(settings_);
  loadOnThisThreadOnly();
  if (!synth_ || fluid_synth_sfload(synth_, font.c_str(), 1) == FLUID_FAILED) return false;
  // Here on the loading worker, so that the program change before the
  // tune's first note finds the bells loaded.
  fluid_synth_program_change(synth_, bellsChannel, bellsProgram);
  fullGain_ = loudestCleanGain(font);
  sampleRate_ = sampleRate;
  limiter_.setSampleRate(sampleRate);
  applyVolume();
  loaded_.store(true, std::memory_order_release);
  return true;
}

void Synth::play(const std::uint8_t* bytes, std::size_t count) {
  if (!loaded() || count == 0) return;
  // Relaxed: a wake-up for the audio thread, guarding no data of ours.
  played_.store(true, std::memory_order_relaxed);
  const int channel = bytes[0] & 0x0F;
  const int data1 = count > 1 ? bytes[1] : 0;
  const int data2 = count > 2 ? bytes[2] : 0;
  switch (bytes[0] >> 4) {
    case 0x8: fluid_synth_noteoff(synth_, channel, data1); break;
    case 0x9: fluid_synth_noteon(synth_, channel, data1, data2); break;
    case 0xA: fluid_synth_key_pressure(synth_, channel, data1, data2); break;
    case 0xB: fluid_synth_cc(synth_, channel, data1, data2); break;
    case 0xC: fluid_synth_program_change(synth_, channel, data1); break;
    case 0xD: fluid_synth_channel_pressure(synth_, channel, data1); break;
    // Two 7-bit halves, the low one first: data 0x00 0x40 gives 64 << 7 = 8192, the centre of the
    // bend.
    case 0xE: fluid_synth_pitch_bend(synth_, channel, data1 | (data2 << 7)); break;
    default:
      if (bytes[0] == 0xFF) fluid_synth_system_reset(synth_);
      break;
  }
}

void Synth::silence() {
  // Channel -1 stands for all channels.
  if (loaded()) fluid_synth_all_sounds_off(synth_, -1);
}

// The synthesizer has no balance: the louder side sets the gain.
void Synth::setVolume(std::uint16_t left, std::uint16_t right) {
  volume_.store(std::max(left, right));
  if (loaded()) applyVolume();
}

// With fullGain_ 0.88, a volume of 0x8000 gives a gain of about 0.44.
void Synth::applyVolume() { fluid_synth_set_gain(synth_, float(fullGain_ * volume_.load() / 0xFFFF)); }

void Synth::render(float* left, float* right, int frames) {
  fluid_synth_write_float(synth_, frames, left, 0, 1, right, 0, 1);
  limiter_.apply(left, right, frames, 1);
  heard(sounds(left, frames) || sounds(right, frames), frames);
}

void Synth::renderInterleaved(float* frames, int count) {
  // Both sides share one buffer: left starts at float 0, right at float 1, and each advances by
  // two.
  fluid_synth_write_float(synth_, count, frames, 0, 2, frames, 1, 2);
  limiter_.apply(frames, frames + 1, count, 2);
  heard(sounds(frames, 2 * count), count);
}

void Synth::renderS16(std::int16_t* frames, int count) {
  constexpr int blockFrames = 512;
  float block[2 * blockFrames];
  // Goes through a small stack buffer: 1200 frames are rendered as 512, 512 and 176.
  for (int done = 0; done < count;) {
    const int n = std::min(blockFrames, count - done);
    renderInterleaved(block, n);
    for (int i = 0; i < 2 * n; ++i)
      frames[2 * done + i] = std::int16_t(std::lrint(std::clamp(block[i], -1.0f, 1.0f) * 32767.0f));
    done += n;
  }
}

// Counts the frames rendered since the last sound.
void Synth::heard(bool sound, int frames) { quietFrames_ = sound ? 0 : quietFrames_ + frames; }

bool Synth::wanted() {
  if (!loaded()) return false;
  // Relaxed: see play; the message itself reaches FluidSynth through its own queue.
  if (played_.load(std::memory_order_relaxed) && played_.exchange(false, std::memory_order_relaxed)) {
    // Restarts the count, so that the new message gets a full rest period of rendering even if its
    // sound is slow to rise.
    quietFrames_ = 0;
    return true;
  }
  // At 48000 Hz the output may rest after 48000 silent frames in a row.
  return quietFrames_ < long(restSeconds * sampleRate_);
}

}  // namespace platform
