#pragma once
// Our client on the ALSA sequencer: "Tonebell" with one output port that
// anyone may subscribe to (aconnect, a patchbay), for as long as it is open.
// Events go out directly: the kernel hands them to the subscribers at once.
// The port also takes the sequencer's announcements (no one can subscribe
// to write to it), which tell when its subscriptions change.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

#include <alsa/asoundlib.h>

#include "platform/midi/mapper/destination.h"

namespace platform {

class AlsaOutput {
 public:
  // Told, on the watching thread, whenever connected() may have changed.
  using Changed = void (*)(void* context);
  AlsaOutput(Changed changed, void* context) : changed_(changed), context_(context) {}
  ~AlsaOutput();
  AlsaOutput(const AlsaOutput&) = delete;
  AlsaOutput& operator=(const AlsaOutput&) = delete;

  // On a worker: false when there is no sequencer (/dev/snd/seq).
  bool open();
  int client() const { return client_; }
  std::vector<SequencerPort> ports();  // every port of every client
  bool connectTo(const SequencerPort& port);
  // Keeps connected() up to date until stopWatching; then close.
  void watch();
  void stopWatching();  // any thread
  void close();

  // From any thread, never waiting.
  bool up() const { return up_.load(std::memory_order_acquire); }
  bool connected() const { return connected_.load(); }
  void send(const std::uint8_t* bytes, std::size_t count);

 private:
  void countSubscribers();

  Changed changed_;
  void* context_;
  snd_seq_t* seq_ = nullptr;
  snd_midi_event_t* encoder_ = nullptr;  // the sending thread's
  int client_ = -1;
  int port_ = -1;
  int stopFd_ = -1;
  std::atomic<bool> up_{false};
  std::atomic<bool> connected_{false};
};

}  // namespace platform
