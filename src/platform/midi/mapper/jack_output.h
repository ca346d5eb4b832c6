#pragma once
// Our client on a JACK server that already runs (none is started): the MIDI
// output port Tonebell:Tonebell, active until the close so that patchbays
// and jack_connect can route it at any time, and, when the built-in
// synthesizer plays through JACK, its two audio ports Tonebell:left and
// Tonebell:right.
//
// Each MIDI event is stamped with its own moment on the platform's clock
// plus one latency (a period and a margin), so the spacing of the notes
// is exact whatever the period and however late the sending thread woke.
// An event whose frame has already passed goes first in the next cycle;
// events never pass each other.

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include <jack/jack.h>
#include <jack/ringbuffer.h>

namespace platform {

class Synth;

class JackOutput {
 public:
  // Told, on one of JACK's threads, whenever connected() may have changed.
  using Changed = void (*)(void* context);
  JackOutput(Changed changed, void* context) : changed_(changed), context_(context) {}
  ~JackOutput();
  JackOutput(const JackOutput&) = delete;
  JackOutput& operator=(const JackOutput&) = delete;

  // These wait as long as the server does: on a worker only.
  bool open();
  std::vector<std::string> midiInputs();  // every MIDI input port but ours
  bool connectTo(const std::string& port);
  // The synthesizer's audio ports, connected to the first two physical
  // playback ports; rendered from then on in every cycle. These two may
  // come from another worker than open's, while or after close runs:
  // closed, there are no ports and no rate (0).
  bool addAudio(Synth& synth);
  double sampleRate();
  void close();

  // From any thread, never waiting on the server.
  bool up() const { return active_.load() && !gone_.load(); }
  bool connected() const { return connected_.load(); }
  void send(const std::uint8_t* bytes, std::size_t count, std::uint64_t atMicros);
  // Until everything sent has left the port, or the bound.
  void drain(std::chrono::milliseconds bound);

 private:
  struct Event {
    jack_time_t due;  // on JACK's clock
    std::uint8_t count;
    std::uint8_t bytes[3];
  };

  static int process(jack_nframes_t frames, void* self);
  static int bufferSizeChanged(jack_nframes_t frames, void* self);
  static void portConnected(jack_port_id_t, jack_port_id_t, int, void* self);
  static void serverGone(jack_status_t, const char*, void* self);
  void writeMidi(jack_nframes_t frames, jack_nframes_t start);
  void writeAudio(jack_nframes_t frames);
  void noteConnections();

  Changed changed_;
  void* context_;
  std::mutex life_;  // the client's, between close and the synthesizer's worker
  jack_client_t* client_ = nullptr;
  jack_port_t* midiPort_ = nullptr;
  jack_port_t* audioPorts_[2] = {nullptr, nullptr};
  std::atomic<Synth*> synth_{nullptr};
  jack_ringbuffer_t* queue_ = nullptr;
  std::atomic<jack_time_t> latency_{0};  // microseconds
  jack_nframes_t staleFrames_ = 48000;
  std::atomic<unsigned> cycles_{0};
  // The newest cycle when the last process call ended; the process thread's.
  jack_nframes_t servedCycle_ = 0;
  std::atomic<bool> active_{false};
  std::atomic<bool> gone_{false};
  std::atomic<bool> connected_{false};
};

}  // namespace platform
