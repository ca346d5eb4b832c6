#include "platform/midi/mapper/alsa_audio_output.h"

#include <alsa/asoundlib.h>

#include "platform/midi/mapper/synth.h"

namespace platform {
namespace {

// Through the synthesizer's own render, so that its limiter holds here too.
int renderInto(void* synth, int frames, int, float*[], int outputs, float* out[]) {
  if (outputs < 2) return FLUID_FAILED;
  static_cast<Synth*>(synth)->render(out[0], out[1], frames);
  return FLUID_OK;
}

}  // namespace

bool AlsaAudioOutput::open(Synth& synth) {
  fluid_settings_t* settings = synth.settings();
  fluid_settings_setstr(settings, "audio.driver", "alsa");
  fluid_settings_setint(settings, "audio.realtime-prio", 0);
  // Each period wakes the driver's thread: 512 frames (11 ms) cost little,
  // and a note still sounds well within 50 ms of its message.
  fluid_settings_setint(settings, "audio.period-size", 512);
  driver_ = new_fluid_audio_driver2(settings, renderInto, &synth);
  return driver_ != nullptr;
}

// FluidSynth's ALSA driver plays on the device "default" (audio.alsa.device).
bool AlsaAudioOutput::deviceAnswers() {
  snd_pcm_t* pcm = nullptr;
  if (snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) return false;
  snd_pcm_close(pcm);
  return true;
}

void AlsaAudioOutput::close() {
  if (driver_) delete_fluid_audio_driver(driver_);
  driver_ = nullptr;
}

}  // namespace platform
