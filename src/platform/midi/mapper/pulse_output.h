#pragma once
// The built-in synthesizer's sound through PulseAudio (or PipeWire's
// PulseAudio service): one playback stream of the application "Tonebell",
// rendered on libpulse's own thread once allowed to (enable). The stream
// pauses (corked) once the synthesizer has fallen silent and resumes with
// the next message. A server that is not there, or goes, is asked again
// once a second, never started; whoever chose this output is told when it
// is ready or down, and allows it again once ready. Nothing here makes the
// sending thread wait: it only writes to an event descriptor.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>

#include <pulse/pulseaudio.h>

namespace platform {

class Synth;

class PulseOutput {
 public:
  // The rate of a synthesizer made for this output.
  static constexpr unsigned rate = 48000;

  // Told on libpulse's thread when ready() may have changed.
  using Changed = void (*)(void* context);
  PulseOutput(Synth& synth, Changed changed, void* context);
  ~PulseOutput();
  PulseOutput(const PulseOutput&) = delete;
  PulseOutput& operator=(const PulseOutput&) = delete;

  // On a worker: starts asking for the server; false when none answers
  // within the bound, which it goes on asking for.
  bool open(std::chrono::milliseconds bound);
  bool ready();
  // "PulseAudio", or "PipeWire's PulseAudio", once ready.
  std::string serverKind();
  // Allowed to render from now on, until the server goes. Any thread but
  // libpulse's.
  void enable();
  // A message is on its way to the synthesizer; any thread.
  void wake();
  void close();

 private:
  enum class State { Connecting, Ready, Down };

  // On libpulse's thread.
  void connect();
  void drop();
  void retryLater();
  void setState(State state);
  static void contextChanged(pa_context* context, void* self);
  static void serverInfo(pa_context*, const pa_server_info* info, void* self);
  static void streamChanged(pa_stream* stream, void* self);
  static void writeWanted(pa_stream* stream, std::size_t bytes, void* self);
  static void woken(pa_mainloop_api*, pa_io_event*, int fd, pa_io_event_flags_t, void* self);
  static void retried(pa_mainloop_api*, pa_time_event*, const struct timeval*, void* self);

  Synth& synth_;
  const Changed changed_;
  void* const context_;
  pa_threaded_mainloop* loop_ = nullptr;
  pa_io_event* wakeEvent_ = nullptr;
  pa_time_event* retry_ = nullptr;  // libpulse's thread's, or under the loop's lock
  pa_context* pulse_ = nullptr;
  pa_stream* stream_ = nullptr;
  unsigned streamRate_ = rate;
  // Made with the output and kept until its end: any thread may wake it,
  // also while a worker opens or closes it.
  const int wakeFd_;
  // Under the loop's lock, which libpulse's thread holds in its callbacks.
  bool corked_ = false;
  // Set by other threads too, under the loop's lock; atomic all the same,
  // since libpulse's locking is its own and not every tool sees it.
  std::atomic<bool> enabled_{false};
  std::atomic<bool> closing_{false};
  std::atomic<bool> asleep_{false};  // corked or down: the next message must wake it
  std::mutex mutex_;
  std::condition_variable stateChanged_;
  State state_ = State::Connecting;  // guarded by mutex_
  std::string kind_;                 // guarded by mutex_
};

}  // namespace platform
