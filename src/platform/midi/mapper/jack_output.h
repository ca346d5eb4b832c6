#pragma once
// Our client on a JACK server (jackd, or PipeWire's libjack), never one we
// start: the MIDI output port Tonebell:Tonebell, active until the close so
// that patchbays and jack_connect can route it at any time, and, when the
// built-in synthesizer plays through JACK, its two audio ports
// Tonebell:left and Tonebell:right.
//
// Each MIDI event is stamped with its own moment on the platform's clock
// plus one latency (a period and a margin), so the spacing of the notes
// is exact whatever the period and however late the sending thread woke;
// what each cycle does with them, and with a note whose note-off the
// sending thread holds up, is cycle_schedule.h's. The process
// callback never locks, allocates or waits: the events come through a
// ring of our own, and a server that goes is only noted there, for the
// watcher thread to act on (waitWhileUp).
//
// Whether the port has links is read from the graph, on the watcher, each
// time the server tells of a change: the connections of the port that goes
// by our port's name, as the server reports it. PipeWire's libjack names a
// second client of one name apart for everyone else (Tonebell-NN) but
// keeps the asked name for itself, and then answers jack_port_connected
// and the callbacks' port ids for the port we registered as if it had no
// link; the port of that name in its own graph has them.

#include <atomic>
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <jack/jack.h>

#include "platform/midi/mapper/cycle_schedule.h"
#include "platform/midi/mapper/event_ring.h"

namespace platform {

class Synth;

class JackOutput {
 public:
  // Told, on a thread of JACK's or the watcher's, whenever connected() may
  // have changed.
  using Changed = void (*)(void* context);
  JackOutput(Changed changed, void* context);
  ~JackOutput();
  JackOutput(const JackOutput&) = delete;
  JackOutput& operator=(const JackOutput&) = delete;

  // JACK_DEFAULT_SERVER when it is longer than JACK can take, which no
  // server can be named and which libjack would copy past its buffer: then
  // open asks no server.
  static std::optional<std::string> serverNameError();

  // The MIDI input to connect to whenever it is there: at each open, and
  // each time a port of that name appears. Before the first open.
  void follow(const std::string& port) { destination_ = port; }

  // These wait as long as the server does: on a worker only. open is one
  // try; after a close, the next open makes the same ports again.
  bool open();
  std::vector<std::string> midiInputs();  // every MIDI input port but ours
  // The synthesizer's audio ports, connected to the first two physical
  // playback ports and rendered from then on in every cycle, also by the
  // clients of later opens. May come from another worker than open's,
  // while or after close runs: false while no client is open.
  bool addAudio(Synth& synth);
  // The audio ports taken away again, for this client and the next ones;
  // once it returns no cycle renders the synthesizer.
  void removeAudio();
  double sampleRate();  // 0 while no client is open
  void close();

  // The watcher: until the server has gone (true) or stopWatching (false),
  // reading the graph again whenever the server tells of a change.
  bool waitWhileUp();
  // The watcher: the bound, unless stopWatching comes first (false).
  bool pause(std::chrono::milliseconds bound);
  void stopWatching();  // any thread

  // From any thread, never waiting on the server.
  bool up() const;
  bool connected() const;
  bool followed() const;  // linked to the port follow named
  // Open, and no cycle for two periods and more: a stopped server, a frozen
  // machine, or PipeWire's graph resting while nothing is linked. Or an
  // open that has waited half a second for the server, which takes a
  // client in tens of milliseconds even under load.
  bool stalled() const;
  void send(const std::uint8_t* bytes, std::size_t count, std::uint64_t atMicros);
  // Until everything sent has left the port, or the bound.
  void drain(std::chrono::milliseconds bound);

 private:
  // Each cycle looks at every event queued: which held-back note-on is
  // the latest depends on all of them.
  static constexpr std::size_t queueSize = 4096;

  static int process(jack_nframes_t frames, void* self);
  static int bufferSizeChanged(jack_nframes_t frames, void* self);
  static void portConnected(jack_port_id_t, jack_port_id_t, int, void* self);
  static void portRegistered(jack_port_id_t, int, void* self);
  static void serverGone(void* self);
  static void serverGoneSaying(jack_status_t, const char*, void* self);
  bool openClient();
  bool writeMidi(const CycleTimes& times);
  void writeAudio(jack_nframes_t frames);
  bool registerAudio();
  void connectAudio();
  void closeClient();
  void graphChanged();
  void readGraph();
  std::vector<std::string> linksOfOurPort();
  bool followedThere();
  void wake();
  bool sleep(int timeoutMs);

  Changed changed_;
  void* context_;
  int wakeFd_ = -1;
  std::mutex life_;  // the client's, between the watcher and the synthesizer's worker
  jack_client_t* client_ = nullptr;
  jack_port_t* midiPort_ = nullptr;
  jack_port_t* audioPorts_[2] = {nullptr, nullptr};
  std::uint32_t sampleRate_ = 48000;
  EventRing<MidiEvent, queueSize> queue_;
  // The process thread's.
  CycleLimits limits_ = cycleLimitsFor(std::uint64_t(noteMicros()));
  ServedCycle served_;
  ServerClock serverClock_;
  CycleMemory memory_;
  std::array<MidiEvent, queueSize> peeked_{};
  std::array<CycleStep, queueSize + NoteEnds::capacity + 1> steps_{};
  std::uint32_t allOffsDone_ = 0;

  // The watcher's, under life_: what the last reading of the graph found.
  std::vector<std::string> links_;
  std::string destination_;
  bool destinationThere_ = false;

  std::atomic<Synth*> synth_{nullptr};  // kept across closes, for the next open
  std::atomic<bool> audible_{false};     // the audio ports are there to render into
  std::atomic<bool> rendering_{false};   // a cycle may be rendering into them
  std::atomic<std::uint64_t> latency_{0};  // microseconds
  std::atomic<unsigned> cycles_{0};
  std::atomic<std::int64_t> lastCycle_{0};  // monotonic microseconds of the last cycle's start
  std::atomic<std::int64_t> openingSince_{0};  // monotonic microseconds, 0 while no open waits
  std::atomic<bool> active_{false};
  std::atomic<bool> gone_{false};
  std::atomic<bool> stopping_{false};
  std::atomic<bool> connected_{false};
  std::atomic<bool> followed_{false};
  std::atomic<bool> graphChanged_{false};
  // Each new link asks the process thread for one All Notes Off.
  std::atomic<std::uint32_t> allOffsAsked_{0};
  // The channel of the last note-on sent: a note an earlier link cut off
  // sounds there. Channel 1 until a note is struck.
  std::atomic<std::uint8_t> notesChannel_{0};
};

}  // namespace platform
