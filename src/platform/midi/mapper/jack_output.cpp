#include "platform/midi/mapper/jack_output.h"

#include <jack/jack.h>
#include <jack/midiport.h>
#include <jack/ringbuffer.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/midi/mapper/destination.h"

namespace platform {
namespace {

const char* const clientName = "Tonebell";
const char* const portName = "Tonebell";

// What the sending thread hands to the process callback.
struct QueuedEvent {
  jack_nframes_t frame;  // absolute frame time at which it is due
  std::uint8_t count;
  std::uint8_t bytes[3];
};

constexpr std::size_t queueBytes = 4096 * sizeof(QueuedEvent);
constexpr auto serverWait = std::chrono::seconds(1);  // a stalled server must not hang us
// An active client is woken by the server every period, a sixtieth of a
// core at 64 frames: after this long without a message ours rests
// (inactive, its connections noted) until the next message wakes it.
constexpr auto quietBeforeRest = std::chrono::seconds(1);

// Frame times wrap around; the signed difference tells which comes first.
std::int32_t framesFrom(jack_nframes_t from, jack_nframes_t to) { return std::int32_t(to - from); }

class JackOutput : public MidiDevice {
 public:
  ~JackOutput() override { close(); }

  bool open() override {
    client_ = jack_client_open(clientName, JackNoStartServer, nullptr);
    if (!client_) return false;
    queue_ = jack_ringbuffer_create(queueBytes);
    port_ = jack_port_register(client_, portName, JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
    if (!queue_ || !port_ || jack_set_process_callback(client_, process, this) != 0) return fail();
    jack_on_shutdown(client_, serverGone, this);
    if (jack_activate(client_) != 0) return fail();
    if (!connect()) return fail();
    // The server takes a new connection into its graph at a cycle's start;
    // what is sent before then would go nowhere.
    waitCycles(2);
    active_ = true;
    closing_ = false;
    lastSend_ = std::chrono::steady_clock::now();
    rester_ = std::thread([this] { restWhenQuiet(); });
    return true;
  }

  bool setVolume(std::uint16_t, std::uint16_t) override { return false; }

  void send(const std::uint8_t* bytes, std::size_t count, std::uint64_t) override {
    if (!client_ || gone_.load() || count > sizeof(QueuedEvent::bytes)) return;
    std::lock_guard lock(mutex_);
    if (!active_ && !wake()) return;
    lastSend_ = std::chrono::steady_clock::now();
    // Due one period after now: the cycle under way may have been processed
    // already, the next one has not. While the server is late with its next
    // cycle, the frame time runs on past the cycle's end; the frames it then
    // counts on from there come later than that, so now is held at its end.
    const jack_nframes_t period = jack_get_buffer_size(client_);
    jack_nframes_t now = jack_frame_time(client_);
    const jack_nframes_t cycleEnd = cycleStart_.load() + period;
    if (framesFrom(cycleEnd, now) > 0) now = cycleEnd;
    jack_nframes_t due = now + period;
    if (sentAny_ && framesFrom(lastDue_, due) < 0) due = lastDue_;
    QueuedEvent event{due, std::uint8_t(count), {}};
    std::memcpy(event.bytes, bytes, count);
    if (jack_ringbuffer_write_space(queue_) < sizeof event) return;
    jack_ringbuffer_write(queue_, reinterpret_cast<const char*>(&event), sizeof event);
    lastDue_ = due;
    sentAny_ = true;
  }

  // Waits until the last event has gone out in a finished cycle, so the
  // final note-off reaches the destination before the port disappears.
  void close() override {
    if (!client_) return;
    {
      std::lock_guard lock(mutex_);
      closing_ = true;
    }
    changed_.notify_one();
    if (rester_.joinable()) rester_.join();
    if (queue_ && active_) {
      const auto deadline = std::chrono::steady_clock::now() + serverWait;
      while (jack_ringbuffer_read_space(queue_) > 0 && !gone_.load() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      waitCycles(2);
    }
    jack_client_close(client_);
    client_ = nullptr;
    port_ = nullptr;
    if (queue_) jack_ringbuffer_free(queue_);
    queue_ = nullptr;
  }

 private:
  bool fail() {
    jack_client_close(client_);
    client_ = nullptr;
    port_ = nullptr;
    if (queue_) jack_ringbuffer_free(queue_);
    queue_ = nullptr;
    return false;
  }

  // Until the process callback has run count more times; a stalled or
  // vanished server is not waited for long.
  void waitCycles(unsigned count) {
    const auto deadline = std::chrono::steady_clock::now() + serverWait;
    const unsigned seen = cycles_.load();
    while (cycles_.load() - seen < count && !gone_.load() && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  // On its own thread: rests the client once nothing has been sent for a
  // while and everything sent has gone out.
  void restWhenQuiet() {
    std::unique_lock lock(mutex_);
    while (!closing_) {
      const auto restFrom = lastSend_ + quietBeforeRest;
      if (!active_ || gone_.load()) {
        changed_.wait(lock);
      } else if (std::chrono::steady_clock::now() < restFrom) {
        changed_.wait_until(lock, restFrom);
      } else if (jack_ringbuffer_read_space(queue_) > 0) {
        changed_.wait_for(lock, std::chrono::milliseconds(10));
      } else {
        rest();
      }
    }
  }

  void rest() {
    waitCycles(2);  // the last events leave the port
    restored_.clear();
    if (const char** ports = jack_port_get_connections(port_)) {
      for (const char** p = ports; *p; ++p) restored_.push_back(*p);
      jack_free(ports);
    }
    jack_deactivate(client_);
    active_ = false;
  }

  // The connections it had, or the first destination when none is left.
  bool wake() {
    if (jack_activate(client_) != 0) return false;
    bool connected = false;
    for (const std::string& port : restored_)
      connected = jack_connect(client_, jack_port_name(port_), port.c_str()) == 0 || connected;
    if (!connected && !connect()) {
      jack_deactivate(client_);
      return false;
    }
    waitCycles(2);
    active_ = true;
    sentAny_ = false;  // what was due before the rest is long gone
    changed_.notify_one();
    return true;
  }

  bool connect() {
    const char** found = jack_get_ports(client_, nullptr, JACK_DEFAULT_MIDI_TYPE, JackPortIsInput);
    std::vector<std::string> ports;
    for (const char** p = found; p && *p; ++p) ports.push_back(*p);
    jack_free(found);
    const auto chosen = firstDestination(ports, jack_get_client_name(client_));
    return chosen && jack_connect(client_, jack_port_name(port_), ports[*chosen].c_str()) == 0;
  }

  static int process(jack_nframes_t frames, void* arg) {
    auto* self = static_cast<JackOutput*>(arg);
    void* buffer = jack_port_get_buffer(self->port_, frames);
    jack_midi_clear_buffer(buffer);
    const jack_nframes_t start = jack_last_frame_time(self->client_);
    jack_nframes_t lastOffset = 0;
    QueuedEvent event{};
    while (jack_ringbuffer_peek(self->queue_, reinterpret_cast<char*>(&event), sizeof event) == sizeof event) {
      const std::int32_t ahead = framesFrom(start, event.frame);
      if (ahead >= std::int32_t(frames)) break;
      // Late events go first thing; events never pass each other.
      const jack_nframes_t offset = std::max(lastOffset, jack_nframes_t(std::max(ahead, 0)));
      if (jack_midi_event_write(buffer, offset, event.bytes, event.count) != 0) break;
      jack_ringbuffer_read_advance(self->queue_, sizeof event);
      lastOffset = offset;
    }
    self->cycleStart_.store(start);
    self->cycles_.fetch_add(1);
    return 0;
  }

  static void serverGone(void* arg) { static_cast<JackOutput*>(arg)->gone_.store(true); }

  jack_client_t* client_ = nullptr;
  jack_port_t* port_ = nullptr;
  jack_ringbuffer_t* queue_ = nullptr;
  std::atomic<unsigned> cycles_{0};
  std::atomic<jack_nframes_t> cycleStart_{0};
  std::atomic<bool> gone_{false};
  jack_nframes_t lastDue_ = 0;
  bool sentAny_ = false;
  // Resting: the sending thread and the rester share what follows.
  std::mutex mutex_;
  std::condition_variable changed_;
  std::thread rester_;
  bool active_ = false;
  bool closing_ = false;
  std::chrono::steady_clock::time_point lastSend_;
  std::vector<std::string> restored_;
};

}  // namespace

std::unique_ptr<MidiDevice> makeJackOutput() { return std::make_unique<JackOutput>(); }

bool jackServerRuns() {
  jack_client_t* probe = jack_client_open(clientName, JackNoStartServer, nullptr);
  if (!probe) return false;
  jack_client_close(probe);
  return true;
}

}  // namespace platform
