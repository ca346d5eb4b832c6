#include "platform/midi/mapper/midi_mapper.h"

#include <poll.h>
#include <pthread.h>
#include <stdlib.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/clock.h"
#include "platform/end_signals.h"
#include "platform/midi/midi_device.h"
#include "platform/process.h"
#include "platform/process_limits.h"
#include "platform/midi/mapper/alsa_output.h"
#include "platform/midi/mapper/jack_output.h"
#include "platform/midi/mapper/note_end_worker.h"
#include "platform/midi/mapper/output_memory.h"
#include "platform/midi/mapper/output_starts.h"
#include "platform/midi/mapper/pipewire_jack.h"
#include "platform/midi/mapper/pipewire_props.h"
#include "platform/midi/mapper/quiet.h"
#include "platform/midi/mapper/sounding_notes.h"
#include "platform/midi/mapper/synth.h"
#include "platform/midi/mapper/synth_audio.h"
#include "platform/midi/mapper/synth_sound.h"
#include "platform/midi/mapper/worker.h"

namespace platform {
namespace {

using Kind = OutputChoice::Kind;
using std::chrono::milliseconds;

constexpr milliseconds pulseAnswer{2000};  // a stalled server is not waited for longer
constexpr milliseconds drainBound{1000};
// A client that ends while its server still registers it (a close cut
// short in the middle of jack_client_open) can keep the server from taking
// the next client of that name: a server that answers is given time; a
// stalled one is not waited for.
constexpr milliseconds closeBound{2000};
constexpr milliseconds stalledCloseBound{500};
// A named destination's wait leaves room in its bound for the end that
// follows when the server does not answer: the close's wait for a stalled
// server, and a second for the process's own start and end on a busy
// machine.
constexpr milliseconds unansweredEnd = stalledCloseBound + milliseconds{1000};
constexpr milliseconds jackRetry{1000};

// What ended a wait of the program's thread on the outputs' start.
enum class StartWait { Done, Bound, EndSignal };

// Everything the mapper opened for one run, from the start to the close.
// Its threads open the outputs; a close that a stalled server keeps from
// ending leaves it to them, never to the program's thread.
class Session {
 public:
  explicit Session(const OutputChoice& choice)
      : choice_(choice), starts_(startsFor(choice.kind)), startedFd_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}
  ~Session() {
    if (startedFd_ >= 0) ::close(startedFd_);
  }

  void start() {
    silenceSoundLibraries();
    leaveOutWhatHasNoRoom();
    startOutput(alsaThread_, &OutputStarts::alsa, "the ALSA port", [this] { runAlsa(); });
    startOutput(jackThread_, &OutputStarts::jack, "the JACK port", [this] { runJack(); });
    startOutput(synthThread_, &OutputStarts::synth, "the built-in synthesizer", [this] { runSynth(); });
  }

  void send(const std::uint8_t* bytes, std::size_t count, std::uint64_t atMicros) {
    sounding_.note(bytes, count);
    jack_.send(bytes, count, atMicros);
    alsa_.send(bytes, count, atMicros);
    if (choice_.kind == Kind::Synth || (choice_.kind != Kind::None && !routed_.load())) {
      synthEnds_.play(bytes, count);
      synthAudio_.wake();
    }
  }

  void setVolume(std::uint16_t left, std::uint16_t right) { synth_.setVolume(left, right); }

  bool jackStalled() const { return jack_.stalled(); }

  // The note-off of a note still sounding and All Notes Off go first, and
  // reach the ports before they close: on ALSA at once behind what its
  // queue holds, on JACK in the next cycles.
  void turnNotesOff() {
    alsa_.endLead();
    for (const auto& message : sounding_.takeClosingMessages()) send(message.data(), message.size(), clockMicros());
    alsa_.drain(drainBound);
    jack_.drain(drainBound);
  }

  // The program ends: whether anything would sound is no longer news.
  void end() {
    std::lock_guard lock(mutex_);
    ending_ = true;
  }

  // On the closing thread, once the program's thread has done with it.
  void close() {
    alsa_.stopWatching();
    jack_.stopWatching();
    if (alsaThread_.joinable()) alsaThread_.join();
    alsa_.close();
    if (jackThread_.joinable()) jackThread_.join();
    // Before the synthesizer's worker, which may still be loading its
    // SoundFont: a JACK server in synchronous mode waits for a client
    // that the process's end takes away unclosed.
    jack_.close();
    synthEnds_.stop();
    synthAudio_.stop();
    if (synthThread_.joinable()) synthThread_.join();
    if (synthEndsThread_.joinable()) synthEndsThread_.join();
    synthAudio_.close();
  }

  std::optional<std::string> destinationError(milliseconds bound) {
    const Kind kind = choice_.kind;
    const milliseconds wait = bound - std::min(unansweredEnd, bound / 2);
    switch (awaitStarts(wait, [kind](const OutputStarts& starts) { return destinationDone(starts, kind); })) {
      case StartWait::Done: break;
      case StartWait::EndSignal: return std::nullopt;
      case StartWait::Bound: {
        std::lock_guard lock(mutex_);
        if (missing_) return missing_;
        return kind == Kind::Jack ? "the JACK server does not answer" : "the ALSA sequencer does not answer";
      }
    }
    std::lock_guard lock(mutex_);
    return platform::destinationError(starts_, kind);
  }

  bool waitForOutputs(milliseconds bound) { return awaitStarts(bound, allStarted) == StartWait::Done; }

 private:
  // The ALSA output's watcher, for the program's whole life. A destination
  // asked for that is not there yet is connected when it appears, as is,
  // for auto, a synthesizer that appears while the port has no link. A
  // sequencer that is missing or refuses us stays so: that is told at once.
  void runAlsa() {
    if (choice_.kind == Kind::Auto) alsa_.follow({true, {}, {}});
    if (choice_.kind == Kind::Alsa) alsa_.follow({false, choice_.client, choice_.port});
    const bool open = alsa_.open();
    std::optional<std::string> error, lack;
    bool connected = false;
    if (open && choice_.kind == Kind::Auto) {
      const auto ports = alsa_.ports();
      if (const auto chosen = automaticDestination(ports, alsa_.client())) connected = alsa_.connectTo(ports[*chosen]);
    } else if (open && choice_.kind == Kind::Alsa) {
      const auto ports = alsa_.ports();
      const auto named = namedDestination(ports, choice_.client, choice_.port, alsa_.client());
      if (!named) {
        std::lock_guard lock(mutex_);
        missing_ = "no port of the ALSA sequencer takes notes as " + choice_.text();
      } else if (!(connected = alsa_.connectTo(ports[*named]))) {
        error = "cannot connect to " + choice_.text();
      }
    } else if (!open) {
      const std::string named = choice_.kind == Kind::Alsa ? " for " + choice_.text() : "";
      const std::string why = alsa_.refused()
                                  ? "no access to the ALSA sequencer (/dev/snd/seq)" + named + ": " + AlsaOutput::refusal
                                  : "no ALSA sequencer (/dev/snd/seq)" + named;
      // A refusal is worth saying even when no destination was asked for.
      if (choice_.kind == Kind::Alsa) error = why;
      else if (alsa_.refused()) lack = why;
    }
    if (!open || choice_.kind != Kind::Alsa || connected || error)
      finish(&OutputStarts::alsa, {true, connected, error, open, lack});
    if (open) alsa_.watch();
  }

  // The JACK output's watcher, for the program's whole life: a server that
  // goes, comes back or comes late gets our client again, tried at most
  // once a second, never started by us; a destination asked for is
  // connected whenever it is there. Meanwhile the built-in synthesizer
  // sounds. The start of a destination asked for is over once it is
  // connected; until then the program's thread may wait for it.
  void runJack() {
    const bool named = choice_.kind == Kind::Jack;
    // No server can have that name: none is asked, now or later.
    if (const auto nameError = JackOutput::serverNameError()) {
      finish(&OutputStarts::jack, {true, false, named ? nameError : std::nullopt, false,
                                   named ? std::nullopt : std::optional("no JACK port: " + *nameError)});
      jackTried();
      return;
    }
    if (named) jack_.follow(choice_.client + ":" + choice_.port);
    bool open = jack_.open();
    jackTried(open);
    for (;;) {
      if (!named) finish(&OutputStarts::jack, {true, false, std::nullopt, open, std::nullopt});
      else noteJackDestination(open);
      if (open && !jack_.waitWhileUp()) return;
      jack_.close();
      if (!jack_.pause(jackRetry)) return;
      open = jack_.open();
    }
  }

  // Whether the destination asked for is reached, or why not yet.
  void noteJackDestination(bool open) {
    if (jack_.followed()) return finish(&OutputStarts::jack, {true, true, std::nullopt, true, std::nullopt});
    std::lock_guard lock(mutex_);
    missing_ = open ? "no JACK MIDI input " + choice_.client + ":" + choice_.port
                    : "no JACK server runs for " + choice_.text() + pipewireJackHint().value_or("");
  }

  void jackTried(bool open = false) {
    {
      std::lock_guard lock(mutex_);
      jackTried_ = true;
      jackOpened_ = open;
    }
    changed_.notify_all();
  }

  // PulseAudio first, then JACK, then ALSA, and from then on where its
  // servers let it (synth_audio.h); the synthesizer is made at the rate of
  // the output it first plays to. Its note ends have a worker of their own.
  void runSynth() {
    if (firstSoundFont().empty()) return finish(&OutputStarts::synth, {true, false, std::nullopt, false, std::nullopt});
    int error = 0;
    if (auto worker = startWorker([this] { synthEnds_.run(); }, error)) synthEndsThread_ = std::move(*worker);
    else return leaveOut(&OutputStarts::synth,
                         std::string("cannot start a thread for the built-in synthesizer (") + std::strerror(error) + ")");
    const bool sounds = synthAudio_.start(pulseAnswer, [this] { return jackStarted(); });
    finish(&OutputStarts::synth, {true, sounds, std::nullopt, false, std::nullopt});
    if (synth_.loaded()) synthAudio_.run();
  }

  static void synthMoved(void* self, const std::string& where) {
    auto* session = static_cast<Session*>(self);
    std::lock_guard lock(session->mutex_);
    if (!session->ending_) std::fprintf(stderr, "tonebell: the built-in synthesizer now plays through %s\n", where.c_str());
  }

  // Whether the JACK client opened at its first try.
  bool jackStarted() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return starts_.jack.done || jackTried_; });
    return jackOpened_;
  }

  // The limits on memory leave the window its room first; the ports need
  // less than the synthesizer, and go without it rather than it without
  // them.
  void leaveOutWhatHasNoRoom() {
    const std::uint64_t room = memoryRoom();
    std::uint64_t need = windowMemory();
    if (!starts_.alsa.done || !starts_.jack.done) {
      need += portsMemory();
      if (room < need) {
        const std::string lack = "not enough memory for the MIDI ports (" + memoryShortfall(room, need) + ")";
        for (auto output : {&OutputStarts::alsa, &OutputStarts::jack, &OutputStarts::synth}) leaveOut(output, lack);
        return;
      }
    }
    if (starts_.synth.done) return;
    need += synthOutputMemory(firstSoundFont());
    if (room < need)
      leaveOut(&OutputStarts::synth, "not enough memory for the built-in synthesizer (" + memoryShortfall(room, need) + ")");
  }

  template <class Work>
  void startOutput(std::thread& thread, OutputStart OutputStarts::*output, const char* what, Work work) {
    {
      std::lock_guard lock(mutex_);
      if ((starts_.*output).done) return;
    }
    int error = 0;
    if (auto worker = startWorker(std::move(work), error)) thread = std::move(*worker);
    else leaveOut(output, std::string("cannot start a thread for ") + what + " (" + std::strerror(error) + ")");
  }

  void leaveOut(OutputStart OutputStarts::*output, const std::string& lack) {
    finish(output, {true, false, std::nullopt, false, lack});
  }

  // One output's start is over; the last one says what there is to say.
  void finish(OutputStart OutputStarts::*output, const OutputStart& start) {
    std::lock_guard lock(mutex_);
    if ((starts_.*output).done) return;
    starts_.*output = start;
    if (const auto notice = startNotice(starts_, choice_.kind); notice && !ending_)
      std::fprintf(stderr, "tonebell: %s\n", notice->c_str());
    changed_.notify_all();
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = write(startedFd_, &one, sizeof one);
  }

  // The program's thread waits for the starts, within a bound; an end
  // signal ends the wait, so that the process ends at once.
  template <class Done>
  StartWait awaitStarts(milliseconds bound, Done done) {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    for (;;) {
      {
        std::lock_guard lock(mutex_);
        if (done(starts_)) return StartWait::Done;
      }
      const auto left = std::chrono::ceil<milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) return StartWait::Bound;
      pollfd fds[2] = {{startedFd_, POLLIN, 0}, {endSignalFd(), POLLIN, 0}};
      poll(fds, fds[1].fd >= 0 ? 2 : 1, int(left.count()));
      if (fds[1].revents & POLLIN) return StartWait::EndSignal;
      std::uint64_t count = 0;
      [[maybe_unused]] const ssize_t taken = read(startedFd_, &count, sizeof count);
    }
  }

  static void routingChanged(void* self) {
    auto* session = static_cast<Session*>(self);
    const bool routed = session->jack_.connected() || session->alsa_.connected();
    // Someone else sounds the notes now: the bell stops at once.
    if (!session->routed_.exchange(routed) && routed) session->synth_.silence();
    if (session->choice_.kind == Kind::Jack && session->jack_.followed())
      session->finish(&OutputStarts::jack, {true, true, std::nullopt, true, std::nullopt});
    if (session->choice_.kind == Kind::Alsa && session->alsa_.followed())
      session->finish(&OutputStarts::alsa, {true, true, std::nullopt, true, std::nullopt});
  }

  const OutputChoice choice_;
  Synth synth_;
  NoteEndWorker synthEnds_{[](void* synth, const std::uint8_t* bytes, std::size_t count) {
                             static_cast<Synth*>(synth)->play(bytes, count);
                           },
                           &synth_};
  JackOutput jack_{routingChanged, this};
  AlsaOutput alsa_{routingChanged, this};
  SynthAudio synthAudio_{synth_, jack_, synthMoved, this};
  std::atomic<bool> routed_{false};
  SoundingNotes sounding_;  // the program's thread's
  std::thread alsaThread_, jackThread_, synthThread_, synthEndsThread_;

  std::mutex mutex_;
  std::condition_variable changed_;  // a start is over
  OutputStarts starts_;
  std::optional<std::string> missing_;  // why a destination asked for is not reached yet
  bool jackTried_ = false;
  bool jackOpened_ = false;
  bool ending_ = false;
  const int startedFd_;  // written with each start that is over, for the program's thread
};

class MidiMapper : public MidiDevice {
 public:
  void choose(const OutputChoice& choice) {
    choice_ = choice;
    begin();
  }

  Session* session() { return session_; }

  bool open() override {
    begin();
    return choice_.kind != Kind::None;
  }

  bool setVolume(std::uint16_t left, std::uint16_t right) override {
    session_->setVolume(left, right);
    return choice_.kind != Kind::None;
  }

  void send(const std::uint8_t* bytes, std::size_t count, std::uint64_t atMicros) override {
    session_->send(bytes, count, atMicros);
  }

  // A server that keeps the close from ending keeps the session too: the
  // closing thread is left to it, and the process ends without it (by
  // _exit, which runs no destructor under that thread's feet). The session
  // stays to the end, for this thread to ask whether its server stalls
  // while it closes.
  void close() override {
    if (!session_) return;
    closed_ = std::exchange(session_, nullptr);
    Session* session = closed_;
    session->end();
    session->turnNotesOff();
    // Asked before the close, which takes the client off its cycles.
    const bool stalled = session->jackStalled();
    std::promise<void> closed;
    std::future<void> done = closed.get_future();
    int error = 0;
    auto closer = startWorker(
        [session, closed = std::move(closed)]() mutable {
          session->close();
          closed.set_value();
        },
        error);
    // Without a thread to close on, the process's end takes the clients away.
    if (!closer) return;
    closer->detach();
    // A stalled server is not waited for longer, nor an open that has
    // waited so long meanwhile.
    if (done.wait_for(stalledCloseBound) == std::future_status::ready || stalled || closed_->jackStalled()) return;
    done.wait_for(closeBound - stalledCloseBound);
  }

 private:
  void begin() {
    if (session_) return;
    session_ = new Session(choice_);
    session_->start();
  }

  OutputChoice choice_;
  Session* session_ = nullptr;
  Session* closed_ = nullptr;  // once closed, for good
};

// Lives as long as the process: its threads may outlast main.
MidiMapper& mapper() {
  static MidiMapper* const instance = new MidiMapper;
  return *instance;
}

}  // namespace

void useMidiMapper(const OutputChoice& choice) {
  // Before the mapper's threads start, while no other thread reads the
  // environment.
  setenv("PIPEWIRE_PROPS", pipewireProps(std::getenv("PIPEWIRE_PROPS")).c_str(), 1);
  mapper().choose(choice);
  useMidiDevice(&mapper());
  // Also before the program opens its output: the servers see our clients
  // leave rather than vanish, which a JACK server in synchronous mode would
  // wait for.
  addEndHook([](void* owner) { static_cast<MidiMapper*>(owner)->close(); }, &mapper());
}

std::optional<std::string> midiDestinationError(milliseconds bound) {
  Session* session = mapper().session();
  return session ? session->destinationError(bound) : std::nullopt;
}

bool waitForMidiOutputs(milliseconds bound) {
  Session* session = mapper().session();
  return !session || session->waitForOutputs(bound);
}

}  // namespace platform
