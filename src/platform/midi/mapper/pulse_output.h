#pragma once
// The built-in synthesizer's sound through PulseAudio (or PipeWire's
// PulseAudio service): one playback stream of the application "Tonebell",
// rendered on libpulse's own thread. The stream pauses (corked) once the
// synthesizer has fallen silent and resumes with the next message; a
// server that went away is connected to again by the next message, so a
// restarted PulseAudio is heard again. Nothing here makes the sending
// thread wait: it only writes to an event descriptor.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include <pulse/pulseaudio.h>

namespace platform {

class Synth;

class PulseOutput {
 public:
  static constexpr unsigned rate = 48000;

  explicit PulseOutput(Synth& synth) : synth_(synth) {}
  ~PulseOutput();
  PulseOutput(const PulseOutput&) = delete;
  PulseOutput& operator=(const PulseOutput&) = delete;

  // On a worker: false when no server answers within the bound.
  bool open(std::chrono::milliseconds bound);
  // A message is on its way to the synthesizer; any thread.
  void wake();
  void close();

 private:
  enum class State { Connecting, Ready, Down };

  // On libpulse's thread.
  void connect();
  void drop();
  void setState(State state);
  static void contextChanged(pa_context* context, void* self);
  static void streamChanged(pa_stream* stream, void* self);
  static void writeWanted(pa_stream* stream, std::size_t bytes, void* self);
  static void woken(pa_mainloop_api*, pa_io_event*, int fd, pa_io_event_flags_t, void* self);

  Synth& synth_;
  pa_threaded_mainloop* loop_ = nullptr;
  pa_io_event* wakeEvent_ = nullptr;
  pa_context* context_ = nullptr;
  pa_stream* stream_ = nullptr;
  int wakeFd_ = -1;
  bool corked_ = false;             // libpulse's thread's
  std::atomic<bool> asleep_{false};  // corked or down: the next message must wake it
  std::mutex mutex_;
  std::condition_variable changed_;
  State state_ = State::Connecting;  // guarded by mutex_
};

}  // namespace platform
