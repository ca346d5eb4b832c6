/*
 * Plays the synthesizer through a PulseAudio server, from callbacks on the library's own loop
 * thread. The server asks for sound, and the answer is either rendered frames or, when the
 * synthesizer has nothing to play, a paused stream. A message from another thread then writes an
 * eventfd that the loop watches, which resumes the stream or, if the server had gone, connects
 * again. Context, stream and the corked flag are touched on the loop thread, or while it is not
 * running.
 */
#include "platform/midi/mapper/pulse_output.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

#include "platform/midi/mapper/synth.h"

namespace platform {
namespace {

constexpr std::size_t frameBytes = 2 * sizeof(float);

// A frame is two floats, 8 bytes: at a rate of 48000, 30 ms would be 1440 frames or 11520 bytes.
std::uint32_t bytesOf(unsigned milliseconds) {
  return std::uint32_t(PulseOutput::rate * milliseconds / 1000 * frameBytes);
}

void forget(pa_operation* operation) {
  if (operation) pa_operation_unref(operation);
}

pa_proplist* applicationProperties() {
  pa_proplist* properties = pa_proplist_new();
  pa_proplist_sets(properties, PA_PROP_APPLICATION_NAME, "Tonebell");
  pa_proplist_sets(properties, PA_PROP_APPLICATION_ICON_NAME, "tonebell");
  return properties;
}

}  // namespace

PulseOutput::~PulseOutput() { close(); }

// Connects before the loop thread starts, then waits for the callbacks to leave Connecting. False
// also at the bound, with the attempt still under way and the loop possibly running; close takes
// down whatever had been made.
bool PulseOutput::open(std::chrono::milliseconds bound) {
  loop_ = pa_threaded_mainloop_new();
  wakeFd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (!loop_ || wakeFd_ < 0) return false;
  pa_threaded_mainloop_lock(loop_);
  pa_mainloop_api* api = pa_threaded_mainloop_get_api(loop_);
  wakeEvent_ = api->io_new(api, wakeFd_, PA_IO_EVENT_INPUT, woken, this);
  connect();
  pa_threaded_mainloop_unlock(loop_);
  if (pa_threaded_mainloop_start(loop_) < 0) return false;
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, bound, [this] { return state_ != State::Connecting; }) && state_ == State::Ready;
}

// Costs one atomic read while the stream plays. Several writes before the loop wakes add up in the
// eventfd's counter, and a single read takes them all.
void PulseOutput::wake() {
  if (!asleep_.load() || wakeFd_ < 0) return;
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t written = write(wakeFd_, &one, sizeof one);
}

// Stopping joins the loop thread, so no callback runs during the rest, and this must not be called
// from that thread. Stream, context and event go before the loop they belong to. The members are
// reset, so the destructor may close again.
void PulseOutput::close() {
  if (loop_) pa_threaded_mainloop_stop(loop_);
  drop();
  if (wakeEvent_) pa_threaded_mainloop_get_api(loop_)->io_free(wakeEvent_);
  wakeEvent_ = nullptr;
  if (loop_) pa_threaded_mainloop_free(loop_);
  loop_ = nullptr;
  if (wakeFd_ >= 0) ::close(wakeFd_);
  wakeFd_ = -1;
}

void PulseOutput::connect() {
  setState(State::Connecting);
  pa_proplist* properties = applicationProperties();
  context_ = pa_context_new_with_proplist(pa_threaded_mainloop_get_api(loop_), "Tonebell", properties);
  pa_proplist_free(properties);
  if (!context_) return setState(State::Down);
  pa_context_set_state_callback(context_, contextChanged, this);
  // Without autospawn the library does not start a server when none runs.
  if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) drop();
}

// Whatever sounded while the server was away is forgotten rather than
// heard late.
void PulseOutput::drop() {
  if (stream_) {
    pa_stream_set_state_callback(stream_, nullptr, nullptr);
    pa_stream_set_write_callback(stream_, nullptr, nullptr);
    pa_stream_disconnect(stream_);
    pa_stream_unref(stream_);
  }
  stream_ = nullptr;
  if (context_) {
    // Cleared before disconnecting, which changes the state and would otherwise call back into
    // drop.
    pa_context_set_state_callback(context_, nullptr, nullptr);
    pa_context_disconnect(context_);
    pa_context_unref(context_);
  }
  context_ = nullptr;
  corked_ = false;
  synth_.silence();
  setState(State::Down);
}

void PulseOutput::setState(State state) {
  // Down counts as asleep, so the next message writes the eventfd and a new connection is tried:
  // once for a message, not on a timer.
  asleep_.store(state == State::Down || corked_);
  {
    std::lock_guard lock(mutex_);
    state_ = state;
  }
  changed_.notify_all();
}

void PulseOutput::contextChanged(pa_context* context, void* self) {
  auto* output = static_cast<PulseOutput*>(self);
  switch (pa_context_get_state(context)) {
    case PA_CONTEXT_READY: {
      pa_proplist* properties = applicationProperties();
      pa_proplist_sets(properties, PA_PROP_MEDIA_ROLE, "music");
      // On PipeWire the stream is also a node that JACK clients see by its
      // name: the application's would take "Tonebell" from our JACK client.
      pa_proplist_sets(properties, "node.name", "tonebell-synth");
      const pa_sample_spec format{PA_SAMPLE_FLOAT32NE, rate, 2};
      output->stream_ = pa_stream_new_with_proplist(context, "Tonebell", &format, nullptr, properties);
      pa_proplist_free(properties);
      if (!output->stream_) return output->drop();
      pa_stream_set_state_callback(output->stream_, streamChanged, output);
      pa_stream_set_write_callback(output->stream_, writeWanted, output);
      // About 30 ms in the server, asked for 10 ms at a time: a note
      // sounds well within 50 ms of its message.
      const pa_buffer_attr buffer{std::uint32_t(-1), bytesOf(30), std::uint32_t(-1), bytesOf(10), std::uint32_t(-1)};
      output->corked_ = false;
      if (pa_stream_connect_playback(output->stream_, nullptr, &buffer, PA_STREAM_ADJUST_LATENCY, nullptr, nullptr) < 0)
        output->drop();
      break;
    }
    case PA_CONTEXT_FAILED:
    case PA_CONTEXT_TERMINATED: output->drop(); break;
    default: break;
  }
}

void PulseOutput::streamChanged(pa_stream* stream, void* self) {
  auto* output = static_cast<PulseOutput*>(self);
  switch (pa_stream_get_state(stream)) {
    case PA_STREAM_READY: output->setState(State::Ready); break;
    case PA_STREAM_FAILED:
    case PA_STREAM_TERMINATED: output->drop(); break;
    default: break;
  }
}

void PulseOutput::writeWanted(pa_stream* stream, std::size_t bytes, void* self) {
  auto* output = static_cast<PulseOutput*>(self);
  // Whole frames only: a request for 100 bytes gives 12 frames, 96 bytes.
  const int frames = int(bytes / frameBytes);
  // Asleep before asking, so that a message sent meanwhile wakes it.
  output->asleep_.store(true);
  // A message that arrives between this answer and the cork is not lost: its wake is handled on
  // this same thread after the callback returns, and finds the stream corked.
  if (!output->synth_.wanted()) {
    // Silent for a while: the stream pauses until the next message.
    output->corked_ = true;
    forget(pa_stream_cork(stream, 1, nullptr, nullptr));
    return;
  }
  output->asleep_.store(false);
  void* data = nullptr;
  std::size_t size = std::size_t(frames) * frameBytes;
  // The call sets size to what the returned block holds, which may differ from the request, so the
  // frames are counted again from it.
  if (pa_stream_begin_write(stream, &data, &size) < 0 || !data) return;
  const int written = int(size / frameBytes);
  output->synth_.renderInterleaved(static_cast<float*>(data), written);
  pa_stream_write(stream, data, std::size_t(written) * frameBytes, nullptr, 0, PA_SEEK_RELATIVE);
}

void PulseOutput::woken(pa_mainloop_api*, pa_io_event*, int fd, pa_io_event_flags_t, void* self) {
  auto* output = static_cast<PulseOutput*>(self);
  std::uint64_t count = 0;
  [[maybe_unused]] const ssize_t got = read(fd, &count, sizeof count);
  // No context means that drop has run: the server went or refused us.
  if (!output->context_) return output->connect();
  // Still connecting: the server's first request will fetch the sound once the stream is ready.
  if (!output->stream_ || pa_stream_get_state(output->stream_) != PA_STREAM_READY) return;
  if (output->corked_) {
    output->corked_ = false;
    output->asleep_.store(false);
    // What was left in the server's buffer would only delay the note.
    forget(pa_stream_flush(output->stream_, nullptr, nullptr));
    forget(pa_stream_cork(output->stream_, 0, nullptr, nullptr));
  }
  // The server asks only once for what it lacks: what it asked while the
  // synthesizer had nothing to play is written now.
  const std::size_t wanted = pa_stream_writable_size(output->stream_);
  // The library returns the largest size_t for an error, which must not be taken for a length.
  if (wanted != std::size_t(-1) && wanted > 0) writeWanted(output->stream_, wanted, output);
}

}  // namespace platform
