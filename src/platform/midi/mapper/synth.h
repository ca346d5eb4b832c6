#pragma once
// The built-in synthesizer: FluidSynth with the General MIDI SoundFont,
// rendered by whichever audio output pulls from it (audio_output.h), or by
// the tune's renderer into a WAV file, so that both sound alike.
// Messages act at once, from any thread (FluidSynth locks its own state).

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

#include <fluidsynth.h>

#include "platform/midi/mapper/synth_limiter.h"

namespace platform {

class Synth {
 public:
  Synth() = default;
  ~Synth();
  Synth(const Synth&) = delete;
  Synth& operator=(const Synth&) = delete;

  // Makes the synthesizer at the output's rate and loads the SoundFont,
  // which takes a while for a large one: on a worker. false: no SoundFont
  // (soundFont() empty), no synthesizer (synth() null) or a SoundFont that
  // does not load.
  bool load(double sampleRate);
  const std::string& soundFont() const { return soundFont_; }
  bool loaded() const { return loaded_.load(std::memory_order_acquire); }
  double sampleRate() const { return sampleRate_; }  // the one it was made at, once loaded

  void play(const std::uint8_t* bytes, std::size_t count);  // nothing before load
  void silence();                                           // every voice off at once
  // 0xFFFF is full volume: the loudest gain at which no note of the
  // SoundFont clips. Kept until the load when it comes first.
  void setVolume(std::uint16_t left, std::uint16_t right);

  // On the audio thread, frames of left and right, or interleaved; never
  // at full scale (synth_limiter.h).
  void render(float* left, float* right, int frames);
  void renderInterleaved(float* frames, int count);
  // Interleaved 16-bit frames, for a file.
  void renderS16(std::int16_t* frames, int count);
  // On the audio thread, before each block: false once nothing has been
  // played and the rendered sound has stayed silent for a few seconds, so
  // that the output may write silence (or pause) without waking the
  // synthesizer. Judged from what was rendered, never by asking
  // FluidSynth, whose API calls take a lock the sending thread holds.
  bool wanted();

  // For FluidSynth's own ALSA driver.
  fluid_settings_t* settings() { return settings_; }
  fluid_synth_t* synth() { return synth_; }

 private:
  void applyVolume();

  fluid_settings_t* settings_ = nullptr;
  fluid_synth_t* synth_ = nullptr;
  std::string soundFont_;
  double fullGain_ = 0.2;
  std::atomic<std::uint16_t> volume_{0xFFFF};
  std::atomic<bool> loaded_{false};
  std::atomic<bool> played_{false};
  double sampleRate_ = 48000;
  void heard(bool sound, int frames);  // the audio thread's
  long quietFrames_ = 0;               // the audio thread's
  SynthLimiter limiter_;               // the audio thread's
};

}  // namespace platform
