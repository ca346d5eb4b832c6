#pragma once
// Our client on the ALSA sequencer: "Tonebell" with one output port that
// anyone may subscribe to (aconnect, a patchbay), for as long as it is open.
// Each event is scheduled on a real-time queue of our own at its moment on
// the platform's clock plus a lead, so that a late sending thread moves no
// note; the kernel keeps them in order. With each note-on the queue gets
// the note's end too (note_ends.h), taken back when its note-off comes in
// time: a note-off held up on the program's thread is not waited for, and
// one that comes after the queue's end is dropped. Once the program ends,
// the closing messages go at once behind what is still queued (within the
// lead): none passes another, and the note that sounds gets its note-off.
// The port also takes the sequencer's announcements (no one can subscribe
// to write to it), which tell when its subscriptions change and when a
// port appears: a destination followed is connected then. A subscriber
// that leaves mid-note is sent that note's note-off and All Notes Off
// directly, which the sequencer allows without a subscription.
//
// A second copy of the program names its client apart, Tonebell-NNN by
// its client number, as JACK names a second client, so that aconnect and
// alsa: can name each.

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <alsa/asoundlib.h>

#include "platform/midi/mapper/destination.h"
#include "platform/midi/mapper/note_ends.h"

namespace platform {

class AlsaOutput {
 public:
  // Told, on the watching thread, whenever connected() may have changed.
  using Changed = void (*)(void* context);
  AlsaOutput(Changed changed, void* context) : changed_(changed), context_(context) {}
  ~AlsaOutput();
  AlsaOutput(const AlsaOutput&) = delete;
  AlsaOutput& operator=(const AlsaOutput&) = delete;

  // What the port connects to when one appears after the open: a
  // destination named as aconnect names it, or, automatic, a synthesizer
  // while the port has no link. Before the open.
  struct Follow {
    bool automatic = false;
    std::string client, port;  // a named destination's, when not automatic
  };
  void follow(const Follow& follow) { follow_ = follow; }

  // On a worker: false when there is no sequencer (/dev/snd/seq), or it
  // refuses us (refused(), for which refusal says why and what to do).
  bool open();
  static constexpr const char* refusal = "permission denied; the audio group gives access";
  bool refused() const { return refused_; }
  int client() const { return client_; }
  std::vector<SequencerPort> ports();  // every port of every client
  bool connectTo(const SequencerPort& port);
  // Connected to the destination followed (not automatic) since it last appeared.
  bool followed() const { return followed_.load(std::memory_order_relaxed); }
  // Keeps connected() up to date until stopWatching; then close.
  void watch();
  void stopWatching();  // any thread
  void close();

  // From any thread, never waiting.
  bool up() const { return up_.load(std::memory_order_acquire); }
  bool connected() const { return connected_.load(); }
  // At once, ahead of nothing still queued (the closing messages).
  void send(const std::uint8_t* bytes, std::size_t count);
  // At atMicros (clockMicros) plus the lead; never before the one before.
  void send(const std::uint8_t* bytes, std::size_t count, std::uint64_t atMicros);
  // Every send after it goes at once, behind what is queued.
  void endLead();
  // Until the queue has handed over everything sent, or the bound.
  void drain(std::chrono::milliseconds bound);

 private:
  void countSubscribers();
  void nameClient();
  void portStarted(const snd_seq_addr_t& port);
  void subscriberLeft(const snd_seq_addr_t& port);
  void startQueue();
  bool encode(const std::uint8_t* bytes, std::size_t count, snd_seq_event_t& event);
  void schedule(snd_seq_event_t& event, std::int64_t due);
  void scheduleEnd(NoteKey note, std::int64_t due);
  void takeBackEnd(NoteKey note);

  Changed changed_;
  void* context_;
  snd_seq_t* seq_ = nullptr;
  snd_midi_event_t* encoder_ = nullptr;  // the sending thread's
  int client_ = -1;
  int port_ = -1;
  int stopFd_ = -1;
  int queue_ = -1;  // none: every event goes at once
  std::int64_t queueOrigin_ = 0;  // clockMicros at the queue's time 0
  std::int64_t lastDue_ = 0;      // the sending thread's
  bool leadEnded_ = false;        // the sending thread's
  NoteEnds sounding_;             // the sending thread's: the notes whose ends are queued
  Follow follow_;
  snd_seq_addr_t followedPort_{};  // the watcher's
  std::vector<snd_seq_addr_t> subscribers_;  // the watcher's, as last counted
  bool refused_ = false;
  // What a subscriber that leaves may be left sounding, from the sending
  // thread for the watcher: the last note struck (bit 15 set, channel,
  // key) and the channels played on.
  std::atomic<std::uint16_t> lastStruck_{0};
  std::atomic<std::uint16_t> channelsPlayed_{0};
  std::atomic<bool> up_{false};
  std::atomic<bool> connected_{false};
  std::atomic<bool> followed_{false};
};

}  // namespace platform
