#include "platform/midi/mapper/jack_output.h"

#include <jack/midiport.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <mutex>
#include <thread>

#include "platform/clock.h"
#include "platform/midi/mapper/synth.h"

namespace platform {
namespace {

const char* const clientName = "Tonebell";
const char* const midiPortName = "Tonebell";
const char* const audioPortNames[2] = {"left", "right"};

constexpr std::size_t queueEvents = 4096;
// Beyond the period, the time the sending thread may take to wake at its
// moment and hand the event over.
constexpr jack_time_t sendMargin = 2000;

std::int64_t monotonicNow() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return std::int64_t(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

bool isNoteOn(const std::uint8_t* bytes, std::uint8_t count) {
  return count == 3 && (bytes[0] >> 4) == 0x9 && bytes[2] > 0;
}

}  // namespace

JackOutput::~JackOutput() { close(); }

bool JackOutput::open() {
  client_ = jack_client_open(clientName, JackNoStartServer, nullptr);
  if (!client_) return false;
  queue_ = jack_ringbuffer_create(queueEvents * sizeof(Event));
  midiPort_ = jack_port_register(client_, midiPortName, JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
  if (!queue_ || !midiPort_) return false;
  jack_ringbuffer_mlock(queue_);
  jack_set_process_callback(client_, process, this);
  jack_set_buffer_size_callback(client_, bufferSizeChanged, this);
  jack_set_port_connect_callback(client_, portConnected, this);
  jack_on_info_shutdown(client_, serverGone, this);
  // Notes sounding a second late are better lost (a stalled server's):
  // their note-offs still go.
  staleFrames_ = jack_get_sample_rate(client_);
  bufferSizeChanged(jack_get_buffer_size(client_), this);
  if (jack_activate(client_) != 0) return false;
  active_.store(true);
  noteConnections();
  return true;
}

std::vector<std::string> JackOutput::midiInputs() {
  std::vector<std::string> found;
  if (!client_) return found;
  const char** ports = jack_get_ports(client_, nullptr, JACK_DEFAULT_MIDI_TYPE, JackPortIsInput);
  const std::string own = std::string(jack_get_client_name(client_)) + ":";
  for (const char** p = ports; p && *p; ++p)
    if (!std::string(*p).starts_with(own)) found.push_back(*p);
  jack_free(ports);
  return found;
}

bool JackOutput::connectTo(const std::string& port) {
  if (!client_) return false;
  const jack_port_t* target = jack_port_by_name(client_, port.c_str());
  if (!target || !(jack_port_flags(target) & JackPortIsInput) ||
      std::strcmp(jack_port_type(target), JACK_DEFAULT_MIDI_TYPE) != 0)
    return false;
  const int result = jack_connect(client_, jack_port_name(midiPort_), port.c_str());
  return result == 0 || result == EEXIST;
}

bool JackOutput::addAudio(Synth& synth) {
  std::lock_guard lock(life_);
  if (!client_) return false;
  for (int i = 0; i < 2; ++i) {
    audioPorts_[i] = jack_port_register(client_, audioPortNames[i], JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0);
    if (!audioPorts_[i]) return false;
  }
  synth_.store(&synth);
  const char** playback = jack_get_ports(client_, nullptr, JACK_DEFAULT_AUDIO_TYPE, JackPortIsPhysical | JackPortIsInput);
  for (int i = 0; playback && playback[0] && i < 2; ++i) {
    const char* to = playback[1] ? playback[i] : playback[0];
    jack_connect(client_, jack_port_name(audioPorts_[i]), to);
  }
  jack_free(playback);
  return true;
}

double JackOutput::sampleRate() {
  std::lock_guard lock(life_);
  return client_ ? double(jack_get_sample_rate(client_)) : 0;
}

void JackOutput::close() {
  std::lock_guard lock(life_);
  active_.store(false);
  if (client_) jack_client_close(client_);
  client_ = nullptr;
  if (queue_) jack_ringbuffer_free(queue_);
  queue_ = nullptr;
}

void JackOutput::send(const std::uint8_t* bytes, std::size_t count, std::uint64_t atMicros) {
  if (!up() || count == 0 || count > sizeof(Event::bytes)) return;
  // JACK keeps its own clock: the moment is moved onto it by its distance
  // from now on CLOCK_MONOTONIC.
  const std::int64_t fromNow = std::int64_t(monotonicMicrosOf(atMicros)) - monotonicNow();
  Event event{jack_time_t(std::int64_t(jack_get_time()) + fromNow) + latency_.load(), std::uint8_t(count), {}};
  std::memcpy(event.bytes, bytes, count);
  if (jack_ringbuffer_write_space(queue_) < sizeof event) return;  // a stalled server costs its notes
  jack_ringbuffer_write(queue_, reinterpret_cast<const char*>(&event), sizeof event);
}

void JackOutput::drain(std::chrono::milliseconds bound) {
  const auto deadline = std::chrono::steady_clock::now() + bound;
  auto waitFor = [&](auto done) {
    while (up() && !done() && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  };
  waitFor([&] { return jack_ringbuffer_read_space(queue_) == 0; });
  // The cycle that wrote the last event is read by its destinations
  // within the cycle after.
  const unsigned seen = cycles_.load();
  waitFor([&] { return cycles_.load() - seen >= 2; });
}

// A client the server woke late, or that finished after the next cycle had
// begun, is run once more for that cycle straight after. Its destinations
// read the port once, after either call: the second call leaves the buffer
// as the first wrote it and writes nothing, and what is due waits for the
// cycle after.
int JackOutput::process(jack_nframes_t frames, void* self) {
  auto* output = static_cast<JackOutput*>(self);
  const jack_nframes_t start = jack_last_frame_time(output->client_);
  const bool again = output->cycles_.load() > 0 && start == output->servedCycle_;
  if (!again) {
    output->writeMidi(frames, start);
    output->writeAudio(frames);
  }
  output->servedCycle_ = jack_last_frame_time(output->client_);
  output->cycles_.fetch_add(1);
  return 0;
}

void JackOutput::writeMidi(jack_nframes_t frames, jack_nframes_t start) {
  void* buffer = jack_port_get_buffer(midiPort_, frames);
  jack_midi_clear_buffer(buffer);
  jack_nframes_t lastOffset = 0;
  Event event{};
  while (jack_ringbuffer_peek(queue_, reinterpret_cast<char*>(&event), sizeof event) == sizeof event) {
    const std::int32_t ahead = std::int32_t(jack_time_to_frames(client_, event.due) - start);
    if (ahead >= std::int32_t(frames)) break;
    if (ahead < -std::int32_t(staleFrames_) && isNoteOn(event.bytes, event.count)) {
      jack_ringbuffer_read_advance(queue_, sizeof event);
      continue;
    }
    const jack_nframes_t offset = std::max(lastOffset, jack_nframes_t(std::max(ahead, 0)));
    if (jack_midi_event_write(buffer, offset, event.bytes, event.count) != 0) break;
    jack_ringbuffer_read_advance(queue_, sizeof event);
    lastOffset = offset;
  }
}

void JackOutput::writeAudio(jack_nframes_t frames) {
  Synth* synth = synth_.load();
  if (!synth) return;
  auto* left = static_cast<float*>(jack_port_get_buffer(audioPorts_[0], frames));
  auto* right = static_cast<float*>(jack_port_get_buffer(audioPorts_[1], frames));
  if (synth->wanted(int(frames))) {
    synth->render(left, right, int(frames));
  } else {
    std::fill(left, left + frames, 0.0f);
    std::fill(right, right + frames, 0.0f);
  }
}

int JackOutput::bufferSizeChanged(jack_nframes_t frames, void* self) {
  auto* output = static_cast<JackOutput*>(self);
  const jack_nframes_t rate = jack_get_sample_rate(output->client_);
  output->latency_.store(jack_time_t(frames) * 1000000 / std::max<jack_nframes_t>(rate, 1) + sendMargin);
  return 0;
}

void JackOutput::portConnected(jack_port_id_t, jack_port_id_t, int, void* self) {
  static_cast<JackOutput*>(self)->noteConnections();
}

void JackOutput::noteConnections() {
  const bool now = !gone_.load() && jack_port_connected(midiPort_) > 0;
  if (connected_.exchange(now) != now && changed_) changed_(context_);
}

void JackOutput::serverGone(jack_status_t, const char*, void* self) {
  auto* output = static_cast<JackOutput*>(self);
  output->gone_.store(true);
  if (output->connected_.exchange(false) && output->changed_) output->changed_(output->context_);
}

}  // namespace platform
