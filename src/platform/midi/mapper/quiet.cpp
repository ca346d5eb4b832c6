/*
 * Hands ALSA, JACK and FluidSynth empty callbacks, so that what they report from then on is
 * dropped.
 */
#include "platform/midi/mapper/quiet.h"

#include <alsa/asoundlib.h>
#include <fluidsynth.h>
#include <jack/jack.h>

#include <initializer_list>

namespace platform {
namespace {

void quietAlsa(const char*, int, const char*, int, const char*, ...) {}
void quietJack(const char*) {}
void quietFluid(int, const char*, void*) {}

}  // namespace

void silenceSoundLibraries() {
  snd_lib_error_set_handler(quietAlsa);
  jack_set_error_function(quietJack);
  jack_set_info_function(quietJack);
  // FluidSynth keeps one log function per level, so each level needs its own call.
  for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG}) {
    fluid_set_log_function(level, quietFluid, nullptr);
  }
}

}  // namespace platform
