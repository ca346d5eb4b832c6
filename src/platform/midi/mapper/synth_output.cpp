#include "platform/midi/mapper/synth_output.h"

#include <fluidsynth.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "platform/midi/mapper/jack_output.h"
#include "platform/midi/mapper/synth_gain.h"
#include "platform/midi/mapper/synth_sound.h"

namespace platform {
namespace {

class SynthOutput : public MidiDevice {
 public:
  ~SynthOutput() override { close(); }

  bool open() override {
    const std::string font = firstSoundFont();
    if (font.empty()) return false;
    settings_ = new_fluid_settings();
    if (!settings_) return false;
    fluid_settings_setint(settings_, "synth.lock-memory", 0);
    fluid_settings_setint(settings_, "audio.realtime-prio", 0);
    setSynthEffects(settings_);
    // Each period wakes the audio threads: 64 frames cost a sixth of a core
    // while nothing plays, 512 frames (12 ms) a twenty-fifth, and a note
    // still sounds well within 50 ms of its send.
    fluid_settings_setint(settings_, "audio.period-size", 512);
    fluid_settings_setint(settings_, "audio.jack.autoconnect", 1);
    fluid_settings_setstr(settings_, "audio.jack.id", "Tonebell");
    synth_ = new_fluid_synth(settings_);
    if (!synth_ || fluid_synth_sfload(synth_, font.c_str(), 1) == FLUID_FAILED) return release();
    fullGain_ = loudestCleanGain(font);
    // FluidSynth gives up on the first driver that fails, so each is tried here.
    for (const char* name : {"pulseaudio", "jack", "alsa"}) {
      if (std::string(name) == "jack" && !jackServerRuns()) continue;
      fluid_settings_setstr(settings_, "audio.driver", name);
      driver_ = new_fluid_audio_driver(settings_, synth_);
      if (driver_) {
        lastSend_ = Clock::now();
        closing_ = false;
        rester_ = std::thread([this] { restWhenSilent(); });
        return true;
      }
    }
    return release();
  }

  // The synthesizer has no balance: the louder side sets the gain.
  bool setVolume(std::uint16_t left, std::uint16_t right) override {
    if (!synth_) return false;
    fluid_synth_set_gain(synth_, float(fullGain_ * std::max(left, right) / 0xFFFF));
    return true;
  }

  void send(const std::uint8_t* bytes, std::size_t count, std::uint64_t) override {
    if (!synth_ || count == 0) return;
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      lastSend_ = Clock::now();
      if (!driver_) driver_ = new_fluid_audio_driver(settings_, synth_);
    }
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
      case 0xE: fluid_synth_pitch_bend(synth_, channel, data1 | (data2 << 7)); break;
      default:
        if (bytes[0] == 0xFF) fluid_synth_system_reset(synth_);
        break;
    }
  }

  // Messages act on the synthesizer at once, so nothing waits to be flushed.
  void close() override {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      closing_ = true;
    }
    wake_.notify_all();
    if (rester_.joinable()) rester_.join();
    if (driver_) delete_fluid_audio_driver(driver_);
    driver_ = nullptr;
    release();
  }

 private:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::seconds kRestAfter{3};

  // The audio driver wakes every period even in silence. Once nothing has
  // sounded for a while it is put away, and the next message makes it again.
  void restWhenSilent() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!closing_) {
      wake_.wait_for(lock, std::chrono::seconds(1));
      if (closing_ || !driver_) continue;
      if (Clock::now() - lastSend_ < kRestAfter || fluid_synth_get_active_voice_count(synth_) > 0) continue;
      delete_fluid_audio_driver(driver_);
      driver_ = nullptr;
    }
  }

  bool release() {
    if (synth_) delete_fluid_synth(synth_);
    synth_ = nullptr;
    if (settings_) delete_fluid_settings(settings_);
    settings_ = nullptr;
    return false;
  }

  fluid_settings_t* settings_ = nullptr;
  fluid_synth_t* synth_ = nullptr;
  fluid_audio_driver_t* driver_ = nullptr;  // guarded by mutex_ once open
  double fullGain_ = 0.2;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::thread rester_;
  bool closing_ = false;
  Clock::time_point lastSend_;
};

}  // namespace

std::unique_ptr<MidiDevice> makeSynthOutput() { return std::make_unique<SynthOutput>(); }

}  // namespace platform
