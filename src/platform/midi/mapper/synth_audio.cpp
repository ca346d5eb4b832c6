#include "platform/midi/mapper/synth_audio.h"


#include "platform/midi/mapper/jack_output.h"
#include "platform/midi/mapper/synth.h"

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

// PipeWire's JACK answers well within this before its PulseAudio does,
// at its start and at a restart alike.
constexpr std::chrono::seconds jackGrace{2};
// While it plays nowhere, how often JACK's client is looked at.
constexpr std::chrono::seconds jackLook{1};

}  // namespace

SynthAudio::SynthAudio(Synth& synth, JackOutput& jack, Moved moved, void* context)
    : synth_(synth), jack_(jack), moved_(moved), context_(context), pulse_(synth, pulseChanged, this) {}

bool SynthAudio::start(std::chrono::milliseconds bound, const std::function<bool()>& jackOpened) {
  const bool pulse = pulse_.open(bound);
  bool plays = false;
  if (pulse) {
    plays = synth_.load(PulseOutput::rate) && moveTo(Place::Pulse);
  } else if (jackOpened()) {
    const double rate = jack_.sampleRate();
    plays = rate > 0 && synth_.load(rate) && moveTo(Place::Jack);
  } else {
    plays = synth_.load(PulseOutput::rate) && moveTo(Place::Alsa);
  }
  // Made all the same, for a server that comes later.
  if (!synth_.loaded()) synth_.load(PulseOutput::rate);
  played_ = plays ? where() : "";
  return plays;
}

void SynthAudio::run() {
  // Since when its client has been open with no PulseAudio, or none.
  Clock::time_point jackSince = Clock::time_point::max();
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    pulseChanged_ = false;
    lock.unlock();
    const bool pulse = pulse_.ready();
    if (pulse && place_ != Place::Pulse && moveTo(Place::Pulse)) noteWhere();
    if (!pulse && place_ == Place::Pulse) place_ = Place::Nowhere;
    const Clock::time_point now = Clock::now();
    // A synthesizer made for another rate would play out of tune there.
    const bool jack = place_ == Place::Nowhere && jack_.up() && jack_.sampleRate() == synth_.sampleRate();
    if (!jack) jackSince = Clock::time_point::max();
    else if (jackSince == Clock::time_point::max()) jackSince = now;
    if (jack && now >= jackSince + jackGrace) {
      if (moveTo(Place::Jack)) noteWhere();
      jackSince = Clock::time_point::max();
    }
    lock.lock();
    auto news = [this] { return stopping_ || pulseChanged_; };
    if (place_ != Place::Nowhere) changed_.wait(lock, news);
    else changed_.wait_until(lock, jackSince == Clock::time_point::max() ? now + jackLook : jackSince + jackGrace, news);
  }
}

// The output left stops rendering before the next starts.
bool SynthAudio::moveTo(Place place) {
  if (place_ == Place::Jack) jack_.removeAudio();
  if (place_ == Place::Alsa) alsa_.close();
  bool plays = place == Place::Pulse;
  if (place == Place::Pulse) pulse_.enable();
  if (place == Place::Jack) plays = jack_.addAudio(synth_);
  if (place == Place::Alsa) plays = alsa_.open(synth_);
  place_ = plays ? place : Place::Nowhere;
  return plays;
}

// Where it plays, said when that is not where it played last.
void SynthAudio::noteWhere() {
  const std::string now = where();
  if (now.empty() || now == played_) return;
  played_ = now;
  if (moved_) moved_(context_, now);
}

std::string SynthAudio::where() {
  switch (place_) {
    case Place::Pulse: {
      const std::string kind = pulse_.serverKind();
      return kind.empty() ? "PulseAudio" : kind;
    }
    case Place::Jack: return "JACK";
    case Place::Alsa: return "ALSA";
    case Place::Nowhere: break;
  }
  return "";
}

void SynthAudio::stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
}

void SynthAudio::close() {
  pulse_.close();
  alsa_.close();
}

// On libpulse's thread.
void SynthAudio::pulseChanged(void* self) {
  auto* audio = static_cast<SynthAudio*>(self);
  {
    std::lock_guard lock(audio->mutex_);
    audio->pulseChanged_ = true;
  }
  audio->changed_.notify_all();
}

}  // namespace platform
