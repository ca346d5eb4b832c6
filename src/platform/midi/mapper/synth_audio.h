#pragma once
// Where the built-in synthesizer's sound goes, for the program's whole
// life: PulseAudio (or PipeWire's) first, then JACK, then ALSA's default
// device, as at the start. Started before its servers, or after they went,
// it plays through the first that answers, PulseAudio first: PulseAudio is
// asked again once a second (pulse_output.h), never started. JACK is taken
// only once its client has been open a while with no PulseAudio, since
// PipeWire's JACK answers a moment before its PulseAudio does. ALSA's
// device is tried at the start only: a sound card does not come and go,
// and the default device may be a sound server's plug-in. One output
// renders at a time: the one left stops before the next begins.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>

#include "platform/midi/mapper/alsa_audio_output.h"
#include "platform/midi/mapper/pulse_output.h"

namespace platform {

class JackOutput;
class Synth;

class SynthAudio {
 public:
  // Told, on the thread that runs, where the synthesizer now plays, when
  // that is not where it played last.
  using Moved = void (*)(void* context, const std::string& where);
  SynthAudio(Synth& synth, JackOutput& jack, Moved moved, void* context);
  SynthAudio(const SynthAudio&) = delete;
  SynthAudio& operator=(const SynthAudio&) = delete;

  // The start, on the worker that runs then: PulseAudio when it answers
  // within the bound, else JACK when jackOpened says its client opened,
  // else ALSA. The synthesizer is made at the rate of the output it plays
  // through, PulseAudio's when none; false when it plays nowhere.
  bool start(std::chrono::milliseconds bound, const std::function<bool()>& jackOpened);
  void run();   // until stop
  void stop();  // any thread
  void close();  // once run has returned

  // A message is on its way to the synthesizer; any thread, never waits.
  void wake() { pulse_.wake(); }

 private:
  enum class Place { Nowhere, Pulse, Jack, Alsa };

  bool moveTo(Place place);
  void noteWhere();
  std::string where();
  static void pulseChanged(void* self);

  Synth& synth_;
  JackOutput& jack_;
  const Moved moved_;
  void* const context_;
  PulseOutput pulse_;
  AlsaAudioOutput alsa_;
  // The running thread's.
  Place place_ = Place::Nowhere;
  std::string played_;  // where it played last

  std::mutex mutex_;
  std::condition_variable changed_;
  bool pulseChanged_ = false;  // guarded by mutex_
  bool stopping_ = false;      // guarded by mutex_
};

}  // namespace platform
