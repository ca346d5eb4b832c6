#include "platform/midi/mapper/pulse_output.h"

#include <pulse/rtclock.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

#include "platform/midi/mapper/pulse_server.h"
#include "platform/midi/mapper/synth.h"

namespace platform {
namespace {

constexpr std::size_t frameBytes = 2 * sizeof(float);

std::uint32_t bytesOf(unsigned rate, unsigned milliseconds) {
  return std::uint32_t(rate * milliseconds / 1000 * frameBytes);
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

PulseOutput::PulseOutput(Synth& synth, Changed changed, void* context)
    : synth_(synth), changed_(changed), context_(context), wakeFd_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

PulseOutput::~PulseOutput() {
  close();
  if (wakeFd_ >= 0) ::close(wakeFd_);
}

bool PulseOutput::open(std::chrono::milliseconds bound) {
  if (wakeFd_ < 0) return false;
  loop_ = pa_threaded_mainloop_new();
  if (!loop_) return false;
  pa_threaded_mainloop_lock(loop_);
  pa_mainloop_api* api = pa_threaded_mainloop_get_api(loop_);
  wakeEvent_ = api->io_new(api, wakeFd_, PA_IO_EVENT_INPUT, woken, this);
  connect();
  pa_threaded_mainloop_unlock(loop_);
  if (pa_threaded_mainloop_start(loop_) < 0) return false;
  std::unique_lock lock(mutex_);
  return stateChanged_.wait_for(lock, bound, [this] { return state_ == State::Ready; });
}

bool PulseOutput::ready() {
  std::lock_guard lock(mutex_);
  return state_ == State::Ready;
}

std::string PulseOutput::serverKind() {
  std::lock_guard lock(mutex_);
  return kind_;
}

void PulseOutput::enable() {
  if (!loop_) return;
  pa_threaded_mainloop_lock(loop_);
  // Relaxed: the loop's lock orders it with the callbacks.
  enabled_.store(true, std::memory_order_relaxed);
  pa_threaded_mainloop_unlock(loop_);
  // The stream may be corked: what the server asks for comes with the next wake.
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t written = write(wakeFd_, &one, sizeof one);
}

void PulseOutput::wake() {
  // Relaxed: a hint; the write itself is what wakes libpulse's thread.
  if (!asleep_.load(std::memory_order_relaxed) || wakeFd_ < 0) return;
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t written = write(wakeFd_, &one, sizeof one);
}

void PulseOutput::close() {
  if (loop_) {
    pa_threaded_mainloop_lock(loop_);
    // Relaxed: the loop's lock orders it with the callbacks.
    closing_.store(true, std::memory_order_relaxed);
    pa_threaded_mainloop_unlock(loop_);
    pa_threaded_mainloop_stop(loop_);
  }
  drop();
  pa_mainloop_api* api = loop_ ? pa_threaded_mainloop_get_api(loop_) : nullptr;
  if (wakeEvent_) api->io_free(wakeEvent_);
  wakeEvent_ = nullptr;
  if (retry_) api->time_free(retry_);
  retry_ = nullptr;
  if (loop_) pa_threaded_mainloop_free(loop_);
  loop_ = nullptr;
}

void PulseOutput::connect() {
  setState(State::Connecting);
  pa_proplist* properties = applicationProperties();
  pulse_ = pa_context_new_with_proplist(pa_threaded_mainloop_get_api(loop_), "Tonebell", properties);
  pa_proplist_free(properties);
  if (!pulse_) return retryLater();
  pa_context_set_state_callback(pulse_, contextChanged, this);
  if (pa_context_connect(pulse_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) drop();
}

// Whatever sounded while the server was away is forgotten rather than
// heard late; the server is asked again a second later.
void PulseOutput::drop() {
  if (stream_) {
    pa_stream_set_state_callback(stream_, nullptr, nullptr);
    pa_stream_set_write_callback(stream_, nullptr, nullptr);
    pa_stream_disconnect(stream_);
    pa_stream_unref(stream_);
  }
  stream_ = nullptr;
  if (pulse_) {
    pa_context_set_state_callback(pulse_, nullptr, nullptr);
    pa_context_disconnect(pulse_);
    pa_context_unref(pulse_);
  }
  pulse_ = nullptr;
  corked_ = false;
  // Whoever chose this output may have chosen another meanwhile.
  // Relaxed, as every use of both flags: under the loop's lock, or once its thread has stopped.
  enabled_.store(false, std::memory_order_relaxed);
  synth_.silence();
  setState(State::Down);
  if (!closing_.load(std::memory_order_relaxed) && loop_) retryLater();
}

void PulseOutput::retryLater() {
  pa_mainloop_api* api = pa_threaded_mainloop_get_api(loop_);
  if (retry_) api->time_free(retry_);
  timeval at{};
  retry_ = api->time_new(api, pa_timeval_add(pa_gettimeofday(&at), PA_USEC_PER_SEC), retried, this);
}

void PulseOutput::retried(pa_mainloop_api* api, pa_time_event* event, const struct timeval*, void* self) {
  auto* output = static_cast<PulseOutput*>(self);
  api->time_free(event);
  output->retry_ = nullptr;
  if (!output->pulse_) output->connect();
}

void PulseOutput::setState(State state) {
  // Relaxed: a hint for wake.
  asleep_.store(state == State::Down || corked_, std::memory_order_relaxed);
  bool wasReady = false;
  {
    std::lock_guard lock(mutex_);
    wasReady = state_ == State::Ready;
    state_ = state;
  }
  stateChanged_.notify_all();
  if (wasReady != (state == State::Ready) && changed_) changed_(context_);
}

void PulseOutput::contextChanged(pa_context* context, void* self) {
  auto* output = static_cast<PulseOutput*>(self);
  switch (pa_context_get_state(context)) {
    case PA_CONTEXT_READY: {
      forget(pa_context_get_server_info(context, serverInfo, output));
      pa_proplist* properties = applicationProperties();
      pa_proplist_sets(properties, PA_PROP_MEDIA_ROLE, "music");
      // On PipeWire the stream is also a node that JACK clients see by its
      // name: the application's would take "Tonebell" from our JACK client.
      pa_proplist_sets(properties, "node.name", "tonebell-synth");
      // The synthesizer's own rate, once it is made (for JACK's, perhaps).
      output->streamRate_ = output->synth_.loaded() ? unsigned(output->synth_.sampleRate()) : rate;
      const pa_sample_spec format{PA_SAMPLE_FLOAT32NE, output->streamRate_, 2};
      output->stream_ = pa_stream_new_with_proplist(context, "Tonebell", &format, nullptr, properties);
      pa_proplist_free(properties);
      if (!output->stream_) return output->drop();
      pa_stream_set_state_callback(output->stream_, streamChanged, output);
      pa_stream_set_write_callback(output->stream_, writeWanted, output);
      // About 30 ms in the server, asked for 10 ms at a time: a note
      // sounds well within 50 ms of its message.
      const unsigned streamRate = output->streamRate_;
      const pa_buffer_attr buffer{std::uint32_t(-1), bytesOf(streamRate, 30), std::uint32_t(-1), bytesOf(streamRate, 10),
                                  std::uint32_t(-1)};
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

void PulseOutput::serverInfo(pa_context*, const pa_server_info* info, void* self) {
  auto* output = static_cast<PulseOutput*>(self);
  std::lock_guard lock(output->mutex_);
  output->kind_ = pulseKindOf(info ? info->server_name : nullptr);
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
  const int frames = int(bytes / frameBytes);
  // Asleep before asking, so that a message sent meanwhile wakes it.
  // Relaxed: a hint for wake, which writes the descriptor this thread polls.
  output->asleep_.store(true, std::memory_order_relaxed);
  if (!output->enabled_.load(std::memory_order_relaxed) || !output->synth_.wanted()) {
    // Silent for a while, or not ours to play: the stream pauses until the next message.
    output->corked_ = true;
    forget(pa_stream_cork(stream, 1, nullptr, nullptr));
    return;
  }
  output->asleep_.store(false, std::memory_order_relaxed);
  void* data = nullptr;
  std::size_t size = std::size_t(frames) * frameBytes;
  if (pa_stream_begin_write(stream, &data, &size) < 0 || !data) return;
  const int written = int(size / frameBytes);
  output->synth_.renderInterleaved(static_cast<float*>(data), written);
  pa_stream_write(stream, data, std::size_t(written) * frameBytes, nullptr, 0, PA_SEEK_RELATIVE);
}

void PulseOutput::woken(pa_mainloop_api*, pa_io_event*, int fd, pa_io_event_flags_t, void* self) {
  auto* output = static_cast<PulseOutput*>(self);
  std::uint64_t count = 0;
  [[maybe_unused]] const ssize_t got = read(fd, &count, sizeof count);
  if (!output->enabled_.load(std::memory_order_relaxed) || !output->stream_ || pa_stream_get_state(output->stream_) != PA_STREAM_READY) return;
  if (output->corked_) {
    output->corked_ = false;
    // Relaxed: see writeWanted.
    output->asleep_.store(false, std::memory_order_relaxed);
    // What was left in the server's buffer would only delay the note.
    forget(pa_stream_flush(output->stream_, nullptr, nullptr));
    forget(pa_stream_cork(output->stream_, 0, nullptr, nullptr));
  }
  // The server asks only once for what it lacks: what it asked while the
  // synthesizer had nothing to play is written now.
  const std::size_t wanted = pa_stream_writable_size(output->stream_);
  if (wanted != std::size_t(-1) && wanted > 0) writeWanted(output->stream_, wanted, output);
}

}  // namespace platform
