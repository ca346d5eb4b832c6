#include "platform/midi/mapper/jack_output.h"

#include <jack/midiport.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <span>
#include <thread>

#include "platform/clock.h"
#include "platform/midi/mapper/synth.h"

namespace platform {
namespace {

const char* const clientName = "Tonebell";
const char* const midiPortName = "Tonebell";
const char* const audioPortNames[2] = {"left", "right"};

// JACK keeps a server's name in 256 bytes; jackd 1.9.21's libjack copies a
// longer one past them ("stack smashing detected").
constexpr std::size_t serverNameMost = 255;

// Beyond the period, the time the sending thread may take to wake at its
// moment and hand the event over.
constexpr std::uint64_t sendMargin = 2000;

// A server takes a client in 12 ms, and in 66 ms at most beside two busy
// threads a core (measured): an open that has waited half a second waits
// on a server that does not run.
constexpr std::int64_t openAnswer = 500000;

std::int64_t monotonicNow() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return std::int64_t(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

}  // namespace

JackOutput::JackOutput(Changed changed, void* context)
    : changed_(changed), context_(context), wakeFd_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

JackOutput::~JackOutput() {
  close();
  if (wakeFd_ >= 0) ::close(wakeFd_);
}

std::optional<std::string> JackOutput::serverNameError() {
  const char* name = std::getenv("JACK_DEFAULT_SERVER");
  if (!name || std::strlen(name) <= serverNameMost) return std::nullopt;
  return "JACK_DEFAULT_SERVER is longer than the " + std::to_string(serverNameMost) + " bytes JACK takes";
}

bool JackOutput::open() {
  if (!openClient()) return false;
  readGraph();
  return true;
}

bool JackOutput::openClient() {
  std::lock_guard lock(life_);
  // Without its wake-up the watcher could not tell the server went.
  if (wakeFd_ < 0 || serverNameError()) return false;
  // Relaxed: values of their own, for stalled().
  struct Waiting {
    std::atomic<std::int64_t>& since;
    ~Waiting() { since.store(0, std::memory_order_relaxed); }
  } waiting{openingSince_};
  openingSince_.store(monotonicNow(), std::memory_order_relaxed);
  // Release: a callback of the new client that sees it false sees it reset.
  gone_.store(false, std::memory_order_release);
  client_ = jack_client_open(clientName, JackNoStartServer, nullptr);
  if (!client_) return false;
  midiPort_ = jack_port_register(client_, midiPortName, JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
  if (!midiPort_ || (synth_.load(std::memory_order_relaxed) && !registerAudio())) {
    closeClient();
    return false;
  }
  jack_set_process_callback(client_, process, this);
  jack_set_buffer_size_callback(client_, bufferSizeChanged, this);
  jack_set_port_connect_callback(client_, portConnected, this);
  jack_set_port_registration_callback(client_, portRegistered, this);
  // PipeWire's libjack calls only the first, jackd only the second when both are set.
  jack_on_shutdown(client_, serverGone, this);
  jack_on_info_shutdown(client_, serverGoneSaying, this);
  sampleRate_ = jack_get_sample_rate(client_);
  bufferSizeChanged(jack_get_buffer_size(client_), this);
  // What was queued for a server that went is not played on the next.
  queue_.clear();
  served_ = {};
  serverClock_ = {};
  memory_ = {};
  // Relaxed: no process thread runs yet, and the watcher alone asks.
  allOffsDone_ = allOffsAsked_.load(std::memory_order_relaxed);
  links_.clear();
  destinationThere_ = false;
  // Relaxed: a value of its own; the first cycle is due from now.
  lastCycle_.store(monotonicNow(), std::memory_order_relaxed);
  if (jack_activate(client_) != 0) {
    closeClient();
    return false;
  }
  // Release: whoever sees the client active sees it whole.
  active_.store(true, std::memory_order_release);
  if (audioPorts_[0]) connectAudio();
  return true;
}

std::vector<std::string> JackOutput::midiInputs() {
  std::vector<std::string> found;
  std::lock_guard lock(life_);
  if (!client_) return found;
  const char** ports = jack_get_ports(client_, nullptr, JACK_DEFAULT_MIDI_TYPE, JackPortIsInput);
  const std::string own = std::string(jack_get_client_name(client_)) + ":";
  for (const char** p = ports; p && *p; ++p)
    if (!std::string(*p).starts_with(own)) found.push_back(*p);
  jack_free(ports);
  return found;
}

// Under life_.
bool JackOutput::followedThere() {
  const jack_port_t* target = jack_port_by_name(client_, destination_.c_str());
  return target && (jack_port_flags(target) & JackPortIsInput) &&
         std::strcmp(jack_port_type(target), JACK_DEFAULT_MIDI_TYPE) == 0;
}

// Under life_: the ports linked to the one that goes by our port's name.
// jackd and a first client of its name find the port we registered by it.
std::vector<std::string> JackOutput::linksOfOurPort() {
  std::vector<std::string> links;
  const jack_port_t* ours = jack_port_by_name(client_, jack_port_name(midiPort_));
  const char** names = jack_port_get_all_connections(client_, ours ? ours : midiPort_);
  for (const char** name = names; name && *name; ++name) links.emplace_back(*name);
  jack_free(names);
  return links;
}

// The watcher's, after each change the server told of. A destination is
// connected when it appears, not again while it stays: a user may unlink it.
void JackOutput::readGraph() {
  bool changed = false;
  {
    std::lock_guard lock(life_);
    if (!client_ || gone_.load(std::memory_order_acquire)) return;
    std::vector<std::string> links = linksOfOurPort();
    if (!destination_.empty()) {
      const bool there = followedThere();
      if (there && !destinationThere_ && std::find(links.begin(), links.end(), destination_) == links.end() &&
          jack_connect(client_, jack_port_name(midiPort_), destination_.c_str()) == 0)
        links = linksOfOurPort();
      destinationThere_ = there;
    }
    for (const std::string& link : links)
      if (std::find(links_.begin(), links_.end(), link) == links_.end()) {
        // Release: nothing of its own to publish; the count is the message.
        allOffsAsked_.fetch_add(1, std::memory_order_release);
        break;
      }
    links_ = std::move(links);
    const bool followed = std::find(links_.begin(), links_.end(), destination_) != links_.end();
    // Relaxed: flags read for themselves alone.
    changed = followed_.exchange(followed, std::memory_order_relaxed) != followed;
    changed = (connected_.exchange(!links_.empty(), std::memory_order_relaxed) != !links_.empty()) || changed;
  }
  if (changed && changed_) changed_(context_);
}

bool JackOutput::addAudio(Synth& synth) {
  std::lock_guard lock(life_);
  // Relaxed: read by the openers, which hold life_ too.
  synth_.store(&synth, std::memory_order_relaxed);
  if (!client_ || !registerAudio()) return false;
  connectAudio();
  return true;
}

void JackOutput::removeAudio() {
  std::lock_guard lock(life_);
  // Relaxed: read by the openers, which hold life_ too.
  synth_.store(nullptr, std::memory_order_relaxed);
  // Sequentially consistent, as writeAudio's: either that cycle sees it
  // cleared, or this sees the cycle rendering and waits the little the
  // render takes.
  audible_.store(false, std::memory_order_seq_cst);
  while (rendering_.load(std::memory_order_seq_cst)) std::this_thread::yield();
  for (jack_port_t*& port : audioPorts_) {
    if (client_ && port) jack_port_unregister(client_, port);
    port = nullptr;
  }
}

// To the first two physical playback ports, or both to the one there is.
void JackOutput::connectAudio() {
  const char** playback = jack_get_ports(client_, nullptr, JACK_DEFAULT_AUDIO_TYPE, JackPortIsPhysical | JackPortIsInput);
  for (int i = 0; playback && playback[0] && i < 2; ++i) {
    const char* to = playback[1] ? playback[i] : playback[0];
    jack_connect(client_, jack_port_name(audioPorts_[i]), to);
  }
  jack_free(playback);
}

bool JackOutput::registerAudio() {
  for (int i = 0; i < 2; ++i) {
    if (!audioPorts_[i])
      audioPorts_[i] = jack_port_register(client_, audioPortNames[i], JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0);
    if (!audioPorts_[i]) return false;
  }
  // Sequentially consistent, with removeAudio's; the process thread that
  // sees it sees both ports and the synthesizer.
  audible_.store(true, std::memory_order_seq_cst);
  return true;
}

double JackOutput::sampleRate() {
  std::lock_guard lock(life_);
  return client_ ? double(sampleRate_) : 0;
}

void JackOutput::close() {
  std::lock_guard lock(life_);
  closeClient();
}

void JackOutput::closeClient() {
  // Release: pairs with up()'s acquire; nothing is queued from here on.
  active_.store(false, std::memory_order_release);
  if (client_) jack_client_close(client_);
  client_ = nullptr;
  midiPort_ = nullptr;
  // Relaxed: no process thread is left to read it.
  audible_.store(false, std::memory_order_relaxed);
  audioPorts_[0] = audioPorts_[1] = nullptr;
  // Relaxed: flags read for themselves alone.
  followed_.store(false, std::memory_order_relaxed);
  if (connected_.exchange(false, std::memory_order_relaxed) && changed_) changed_(context_);
}

bool JackOutput::waitWhileUp() {
  // Acquire: pairs with the shutdown callbacks' and stopWatching's release.
  while (!stopping_.load(std::memory_order_acquire)) {
    if (gone_.load(std::memory_order_acquire)) return true;
    // Acquire: pairs with graphChanged's release; the graph is libjack's.
    if (graphChanged_.exchange(false, std::memory_order_acquire)) readGraph();
    else sleep(-1);
  }
  return false;
}

bool JackOutput::pause(std::chrono::milliseconds bound) {
  const auto deadline = std::chrono::steady_clock::now() + bound;
  for (;;) {
    if (stopping_.load(std::memory_order_acquire)) return false;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return true;
    sleep(int(left.count()));
  }
}

void JackOutput::stopWatching() {
  stopping_.store(true, std::memory_order_release);
  wake();
}

// Only a write to an event descriptor: safe where a signal handler's code is.
void JackOutput::wake() {
  if (wakeFd_ < 0) return;
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t written = write(wakeFd_, &one, sizeof one);
}

bool JackOutput::sleep(int timeoutMs) {
  pollfd fd{wakeFd_, POLLIN, 0};
  const int ready = poll(&fd, 1, timeoutMs);
  if (ready <= 0) return false;
  std::uint64_t count = 0;
  [[maybe_unused]] const ssize_t got = read(wakeFd_, &count, sizeof count);
  return true;
}

bool JackOutput::up() const {
  // Acquire: pairs with open's and the shutdown callbacks' release.
  return active_.load(std::memory_order_acquire) && !gone_.load(std::memory_order_acquire);
}

bool JackOutput::connected() const { return connected_.load(std::memory_order_relaxed); }

bool JackOutput::followed() const { return followed_.load(std::memory_order_relaxed); }

// Queued linked or not: a link the server has made may not have been told
// to us yet. What no one heard is dropped once stale (cycle_schedule.h).
void JackOutput::send(const std::uint8_t* bytes, std::size_t count, std::uint64_t atMicros) {
  if (!up() || count == 0 || count > sizeof(MidiEvent::bytes)) return;
  // JACK keeps its own clock: the moment is moved onto it by its distance
  // from now on CLOCK_MONOTONIC.
  const std::int64_t fromNow = std::int64_t(monotonicMicrosOf(atMicros)) - monotonicNow();
  // Relaxed: the latency is a value of its own.
  const std::uint64_t due = std::uint64_t(std::int64_t(jack_get_time()) + fromNow) + latency_.load(std::memory_order_relaxed);
  MidiEvent event{due, std::uint8_t(count), {}, !connected()};
  std::memcpy(event.bytes, bytes, count);
  // Relaxed: a value of its own, for the next link's All Notes Off.
  if (const NoteChange change = noteChangeOf(bytes, count); change.kind == NoteChange::Kind::On)
    notesChannel_.store(change.note.channel, std::memory_order_relaxed);
  queue_.push(event);  // a full ring (a stalled server) costs the note
}

bool JackOutput::stalled() const {
  // Relaxed: values of their own.
  if (const std::int64_t since = openingSince_.load(std::memory_order_relaxed); since != 0)
    return monotonicNow() - since > openAnswer;
  if (!up()) return false;
  const auto silence = std::uint64_t(monotonicNow() - lastCycle_.load(std::memory_order_relaxed));
  return silence > 2 * latency_.load(std::memory_order_relaxed) + 50000;
}

// The end does not wait on a stalled server.
void JackOutput::drain(std::chrono::milliseconds bound) {
  if (!connected()) return;
  const auto deadline = std::chrono::steady_clock::now() + bound;
  auto waitFor = [&](auto done) {
    while (up() && !done() && !stalled() && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  };
  waitFor([&] { return queue_.empty(); });
  // The cycle that wrote the last event is read by its destinations
  // within the cycle after. Acquire: pairs with process's count.
  const unsigned seen = cycles_.load(std::memory_order_acquire);
  waitFor([&] { return cycles_.load(std::memory_order_acquire) - seen >= 2; });
}

// A client the server woke late, or that finished after the next cycle had
// begun, is run once more for that cycle straight after: see planCycle.
int JackOutput::process(jack_nframes_t frames, void* self) {
  auto* output = static_cast<JackOutput*>(self);
  CycleTimes times{frames, 0, 0, 0, jack_get_time(), output->sampleRate_};
  float periodMicros = 0;
  if (jack_get_cycle_times(output->client_, &times.startFrame, &times.startMicros, &times.nextMicros, &periodMicros) != 0) {
    times.startFrame = jack_last_frame_time(output->client_);
    times.startMicros = times.nextMicros = times.nowMicros;
  }
  if (output->writeMidi(times)) output->writeAudio(frames);
  output->served_ = {true, jack_last_frame_time(output->client_)};
  // Relaxed: a value of its own.
  output->lastCycle_.store(monotonicNow(), std::memory_order_relaxed);
  // Release: drain, seeing the count, sees this cycle's taking done.
  output->cycles_.fetch_add(1, std::memory_order_release);
  return 0;
}

// false for a repeated call, which leaves the port as the first wrote it.
bool JackOutput::writeMidi(const CycleTimes& times) {
  const std::size_t queued = queue_.peek(peeked_);
  const std::span<const MidiEvent> events{peeked_.data(), queued};
  const CycleSpan span = cycleSpan(times, limits_, serverClock_);
  // Acquire: pairs with readGraph's release.
  const std::uint32_t allOffsAsked = allOffsAsked_.load(std::memory_order_acquire);
  const bool allOff = allOffsAsked != allOffsDone_;
  CyclePlan plan = planCycle(times, span, limits_, served_, memory_, events, steps_, allOff);
  if (plan.repeat) return false;
  void* buffer = jack_port_get_buffer(midiPort_, times.frames);
  jack_midi_clear_buffer(buffer);
  std::size_t event = 0;  // the one the next Write or Drop takes
  for (std::size_t done = 0; done < plan.steps; ++done) {
    const CycleStep& step = steps_[done];
    const std::uint8_t end[3] = {std::uint8_t(0x80 | step.note.channel), step.note.key, 0};
    // Relaxed: see send.
    const std::uint8_t allNotesOff[3] = {std::uint8_t(0xB0 | notesChannel_.load(std::memory_order_relaxed)), 0x7B, 0};
    int written = 0;
    if (step.action == CycleAction::End) {
      written = jack_midi_event_write(buffer, step.offset, end, sizeof end);
    } else if (step.action == CycleAction::AllOff) {
      written = jack_midi_event_write(buffer, step.offset, allNotesOff, sizeof allNotesOff);
    } else {
      if (step.action == CycleAction::Write)
        written = jack_midi_event_write(buffer, step.offset, peeked_[event].bytes, peeked_[event].count);
      ++event;
    }
    // A full buffer keeps the rest for the next cycle: the plan up to here.
    if (written != 0) {
      plan = planCycle(times, span, limits_, served_, memory_, events, std::span(steps_).first(done), allOff);
      break;
    }
  }
  if (plan.allOff) allOffsDone_ = allOffsAsked;
  memory_ = plan.memory;
  queue_.pop(plan.taken);
  return true;
}

void JackOutput::writeAudio(jack_nframes_t frames) {
  // Sequentially consistent: see removeAudio.
  rendering_.store(true, std::memory_order_seq_cst);
  if (audible_.load(std::memory_order_seq_cst)) {
    Synth* synth = synth_.load(std::memory_order_relaxed);
    auto* left = static_cast<float*>(jack_port_get_buffer(audioPorts_[0], frames));
    auto* right = static_cast<float*>(jack_port_get_buffer(audioPorts_[1], frames));
    if (synth && synth->wanted()) {
      synth->render(left, right, int(frames));
    } else {
      std::fill(left, left + frames, 0.0f);
      std::fill(right, right + frames, 0.0f);
    }
  }
  // Release: the render's work is done before removeAudio goes on.
  rendering_.store(false, std::memory_order_release);
}

int JackOutput::bufferSizeChanged(jack_nframes_t frames, void* self) {
  auto* output = static_cast<JackOutput*>(self);
  const std::uint32_t rate = std::max<std::uint32_t>(output->sampleRate_, 1);
  // Relaxed: a value of its own.
  output->latency_.store(std::uint64_t(frames) * 1000000 / rate + sendMargin, std::memory_order_relaxed);
  return 0;
}

void JackOutput::portConnected(jack_port_id_t, jack_port_id_t, int, void* self) {
  static_cast<JackOutput*>(self)->graphChanged();
}

void JackOutput::portRegistered(jack_port_id_t, int, void* self) { static_cast<JackOutput*>(self)->graphChanged(); }

// On JACK's thread, which may not call the server back: the watcher reads
// the graph.
void JackOutput::graphChanged() {
  // Release: pairs with the watcher's acquire.
  graphChanged_.store(true, std::memory_order_release);
  wake();
}

// As a signal handler would: a flag and a wake-up, the rest is the watcher's.
void JackOutput::serverGone(void* self) {
  auto* output = static_cast<JackOutput*>(self);
  // Release: pairs with the watcher's acquire.
  output->gone_.store(true, std::memory_order_release);
  output->wake();
}

void JackOutput::serverGoneSaying(jack_status_t, const char*, void* self) { serverGone(self); }

}  // namespace platform
