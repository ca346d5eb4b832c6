#include "platform/midi/mapper/alsa_output.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "platform/clock.h"

namespace platform {
namespace {

const char* const clientName = "Tonebell";
const char* const portName = "Tonebell";
// The JACK output's lead at its usual period (1024 frames at 48 kHz) and
// margin: room for a sending thread that wakes late.
constexpr std::int64_t leadMicros = 23000;

}  // namespace

AlsaOutput::~AlsaOutput() { close(); }

bool AlsaOutput::open() {
  // Non-blocking: a full queue costs a message, never a wait.
  if (const int opened = snd_seq_open(&seq_, "default", SND_SEQ_OPEN_DUPLEX, SND_SEQ_NONBLOCK); opened < 0) {
    seq_ = nullptr;
    refused_ = opened == -EACCES || opened == -EPERM;
    return false;
  }
  client_ = snd_seq_client_id(seq_);
  nameClient();
  port_ = snd_seq_create_simple_port(
      seq_, portName, SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ | SND_SEQ_PORT_CAP_WRITE,
      SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_SOFTWARE | SND_SEQ_PORT_TYPE_APPLICATION);
  stopFd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (client_ < 0 || port_ < 0 || stopFd_ < 0 || snd_midi_event_new(16, &encoder_) < 0) {
    close();
    return false;
  }
  snd_seq_connect_from(seq_, port_, SND_SEQ_CLIENT_SYSTEM, SND_SEQ_PORT_SYSTEM_ANNOUNCE);
  startQueue();
  up_.store(true, std::memory_order_release);
  countSubscribers();
  return true;
}

std::vector<SequencerPort> AlsaOutput::ports() {
  std::vector<SequencerPort> found;
  if (!seq_) return found;
  snd_seq_client_info_t* clientInfo;
  snd_seq_port_info_t* portInfo;
  snd_seq_client_info_alloca(&clientInfo);
  snd_seq_port_info_alloca(&portInfo);
  snd_seq_client_info_set_client(clientInfo, -1);
  while (snd_seq_query_next_client(seq_, clientInfo) >= 0) {
    const int client = snd_seq_client_info_get_client(clientInfo);
    snd_seq_port_info_set_client(portInfo, client);
    snd_seq_port_info_set_port(portInfo, -1);
    while (snd_seq_query_next_port(seq_, portInfo) >= 0) {
      found.push_back({client, snd_seq_port_info_get_port(portInfo), snd_seq_client_info_get_name(clientInfo),
                       snd_seq_port_info_get_name(portInfo), snd_seq_port_info_get_type(portInfo),
                       snd_seq_port_info_get_capability(portInfo)});
    }
  }
  return found;
}

// Tonebell, unless another client has that name, or one of a lower number
// took it at the same moment as we did: then Tonebell-NNN.
void AlsaOutput::nameClient() {
  auto taken = [this](bool byLower) {
    snd_seq_client_info_t* info;
    snd_seq_client_info_alloca(&info);
    snd_seq_client_info_set_client(info, -1);
    while (snd_seq_query_next_client(seq_, info) >= 0) {
      const int other = snd_seq_client_info_get_client(info);
      if (other != client_ && (!byLower || other < client_) &&
          std::strcmp(snd_seq_client_info_get_name(info), clientName) == 0)
        return true;
    }
    return false;
  };
  const std::string apart = std::string(clientName) + "-" + std::to_string(client_);
  if (taken(false)) {
    snd_seq_set_client_name(seq_, apart.c_str());
    return;
  }
  snd_seq_set_client_name(seq_, clientName);
  if (taken(true)) snd_seq_set_client_name(seq_, apart.c_str());
}

bool AlsaOutput::connectTo(const SequencerPort& port) {
  if (!seq_ || snd_seq_connect_to(seq_, port_, port.client, port.port) < 0) return false;
  if (!follow_.automatic && !follow_.client.empty()) {
    followedPort_ = {std::uint8_t(port.client), std::uint8_t(port.port)};
    // Relaxed: a flag read for itself alone.
    followed_.store(true, std::memory_order_relaxed);
    if (changed_) changed_(context_);
  }
  countSubscribers();
  return true;
}

void AlsaOutput::watch() {
  if (!seq_) return;
  const int count = snd_seq_poll_descriptors_count(seq_, POLLIN);
  std::vector<pollfd> fds(std::size_t(count) + 1);
  snd_seq_poll_descriptors(seq_, fds.data(), unsigned(count), POLLIN);
  fds[std::size_t(count)] = {stopFd_, POLLIN, 0};
  while (true) {
    if (poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR) return;
    if (fds[std::size_t(count)].revents) return;
    for (int i = 0; i < count; ++i)
      if (fds[std::size_t(i)].revents & (POLLERR | POLLHUP | POLLNVAL)) return;  // the sequencer is gone
    // Every announcement may be about us: a subscription made or undone,
    // or a subscriber's port or client gone. Whatever else was written to
    // the port is read and dropped.
    snd_seq_event_t* event = nullptr;
    bool announced = false;
    while (snd_seq_event_input(seq_, &event) >= 0) {
      if (event->source.client != SND_SEQ_CLIENT_SYSTEM) continue;
      announced = true;
      const snd_seq_connect_t& link = event->data.connect;
      if (event->type == SND_SEQ_EVENT_PORT_START) portStarted(event->data.addr);
      if (event->type != SND_SEQ_EVENT_PORT_UNSUBSCRIBED) continue;
      if (link.sender.client == client_ && link.sender.port == port_) subscriberLeft(link.dest);
      // aconnect -x undoes our own subscription to the announcements too.
      if (link.sender.client == SND_SEQ_CLIENT_SYSTEM && link.sender.port == SND_SEQ_PORT_SYSTEM_ANNOUNCE &&
          link.dest.client == client_ && link.dest.port == port_)
        snd_seq_connect_from(seq_, port_, SND_SEQ_CLIENT_SYSTEM, SND_SEQ_PORT_SYSTEM_ANNOUNCE);
    }
    if (announced) countSubscribers();
  }
}

// A destination followed that appears is connected, and for auto a
// synthesizer that appears while nothing else is linked.
void AlsaOutput::portStarted(const snd_seq_addr_t& started) {
  if (started.client == client_ || (!follow_.automatic && follow_.client.empty())) return;
  const std::vector<SequencerPort> all = ports();
  auto isStarted = [&](const SequencerPort& port) { return port.client == started.client && port.port == started.port; };
  if (follow_.automatic) {
    const auto port = std::find_if(all.begin(), all.end(), isStarted);
    if (!connected() && port != all.end() && automaticDestination({*port}, client_)) connectTo(*port);
    return;
  }
  const auto named = namedDestination(all, follow_.client, follow_.port, client_);
  if (named && isStarted(all[*named])) connectTo(all[*named]);
}

// A subscriber that leaves gets nothing the port sends from then on: the
// note it last heard struck may still sound there, ended here directly.
void AlsaOutput::subscriberLeft(const snd_seq_addr_t& left) {
  auto isLeft = [&](const snd_seq_addr_t& port) { return port.client == left.client && port.port == left.port; };
  // Told both to the port and to everyone: once is enough.
  const auto known = std::find_if(subscribers_.begin(), subscribers_.end(), isLeft);
  if (known == subscribers_.end()) return;
  subscribers_.erase(known);
  // Relaxed: a flag read for itself alone.
  if (isLeft(followedPort_)) followed_.store(false, std::memory_order_relaxed);
  // Relaxed: values of their own, from the sending thread.
  const std::uint16_t struck = lastStruck_.load(std::memory_order_relaxed);
  const std::uint16_t channels = channelsPlayed_.load(std::memory_order_relaxed);
  auto sendTo = [&](snd_seq_event_t& event) {
    event.source.port = std::uint8_t(port_);
    snd_seq_ev_set_dest(&event, left.client, left.port);
    snd_seq_ev_set_direct(&event);
    snd_seq_event_output_direct(seq_, &event);
  };
  snd_seq_event_t event;
  if (struck & 0x8000) {
    snd_seq_ev_clear(&event);
    snd_seq_ev_set_noteoff(&event, (struck >> 7) & 0x0F, struck & 0x7F, 0);
    sendTo(event);
  }
  for (std::uint8_t channel = 0; channel < 16; ++channel) {
    if (!(channels & (1u << channel))) continue;
    snd_seq_ev_clear(&event);
    snd_seq_ev_set_controller(&event, channel, 0x7B, 0);
    sendTo(event);
  }
}

void AlsaOutput::stopWatching() {
  if (stopFd_ < 0) return;
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t written = write(stopFd_, &one, sizeof one);
}

// Without a queue (the kernel's are all taken) every event goes at once.
void AlsaOutput::startQueue() {
  queue_ = snd_seq_alloc_named_queue(seq_, clientName);
  if (queue_ < 0) return;
  snd_seq_start_queue(seq_, queue_, nullptr);
  snd_seq_drain_output(seq_);
  snd_seq_queue_status_t* status;
  snd_seq_queue_status_alloca(&status);
  snd_seq_get_queue_status(seq_, queue_, status);
  const snd_seq_real_time_t* now = snd_seq_queue_status_get_real_time(status);
  // The running clock: this is the watcher's thread, and the program's
  // clock may be held at its last deadline, up to kMaxHoldMicros behind,
  // which would delay every event by as much.
  queueOrigin_ = std::int64_t(runningClockMicros()) - (std::int64_t(now->tv_sec) * 1000000 + now->tv_nsec / 1000);
}

void AlsaOutput::close() {
  up_.store(false);
  if (seq_ && queue_ >= 0) {
    snd_seq_stop_queue(seq_, queue_, nullptr);
    snd_seq_drain_output(seq_);
    snd_seq_free_queue(seq_, queue_);
  }
  queue_ = -1;
  if (encoder_) snd_midi_event_free(encoder_);
  encoder_ = nullptr;
  if (seq_) snd_seq_close(seq_);
  seq_ = nullptr;
  if (stopFd_ >= 0) ::close(stopFd_);
  stopFd_ = -1;
}

bool AlsaOutput::encode(const std::uint8_t* bytes, std::size_t count, snd_seq_event_t& event) {
  snd_seq_ev_clear(&event);
  snd_midi_event_reset_encode(encoder_);
  if (snd_midi_event_encode(encoder_, bytes, long(count), &event) <= 0 || event.type == SND_SEQ_EVENT_NONE) return false;
  event.source.port = std::uint8_t(port_);
  snd_seq_ev_set_subs(&event);
  return true;
}

// The kernel's write of a fixed-size event takes no buffer of the handle's,
// so it may come from another thread than the watcher's reads.
void AlsaOutput::send(const std::uint8_t* bytes, std::size_t count) {
  snd_seq_event_t event;
  if (!up() || !encode(bytes, count, event)) return;
  snd_seq_ev_set_direct(&event);
  snd_seq_event_output_direct(seq_, &event);
}

void AlsaOutput::send(const std::uint8_t* bytes, std::size_t count, std::uint64_t atMicros) {
  // up() first: its acquire sees the queue made before the port was up.
  if (!up()) return;
  if (queue_ < 0) return send(bytes, count);
  snd_seq_event_t event;
  if (!encode(bytes, count, event)) return;
  const std::int64_t wanted = leadEnded_ ? std::int64_t(clockMicros()) : std::int64_t(atMicros) + leadMicros;
  // The kernel keeps events of one moment in the order they came.
  lastDue_ = std::max(lastDue_, wanted - queueOrigin_);
  // The notes whose ends come before this moment the queue ends by then.
  while (sounding_.endBefore(lastDue_)) continue;
  const NoteChange change = noteChangeOf(bytes, count);
  if (change.kind == NoteChange::Kind::Off && !sounding_.released(change.note)) return;
  if (change.kind != NoteChange::Kind::None) takeBackEnd(change.note);
  schedule(event, lastDue_);
  if (change.kind == NoteChange::Kind::On) {
    // Relaxed: values of their own, for the watcher; this thread alone writes them.
    lastStruck_.store(std::uint16_t(0x8000 | change.note.channel << 7 | change.note.key), std::memory_order_relaxed);
    channelsPlayed_.store(std::uint16_t(channelsPlayed_.load(std::memory_order_relaxed) | 1u << change.note.channel),
                          std::memory_order_relaxed);
    sounding_.struck(change.note, lastDue_);
    scheduleEnd(change.note, lastDue_ + sounding_.longestMicros());
  }
}

void AlsaOutput::schedule(snd_seq_event_t& event, std::int64_t due) {
  snd_seq_real_time_t at{unsigned(due / 1000000), unsigned(due % 1000000 * 1000)};
  snd_seq_ev_schedule_real(&event, std::uint8_t(queue_), 0, &at);
  snd_seq_event_output_direct(seq_, &event);
}

// A note's end is the one event of ours with a tag: the key's, beside its
// channel, so that it alone is taken back.
void AlsaOutput::scheduleEnd(NoteKey note, std::int64_t due) {
  snd_seq_event_t event;
  snd_seq_ev_clear(&event);
  snd_seq_ev_set_noteoff(&event, note.channel, note.key, 0);
  event.source.port = std::uint8_t(port_);
  snd_seq_ev_set_subs(&event);
  snd_seq_ev_set_tag(&event, std::uint8_t(0x80 | note.key));
  schedule(event, due);
}

// Removing what the kernel still queues takes no wait for anyone.
void AlsaOutput::takeBackEnd(NoteKey note) {
  snd_seq_remove_events_t* remove;
  snd_seq_remove_events_alloca(&remove);
  snd_seq_remove_events_set_condition(
      remove, SND_SEQ_REMOVE_OUTPUT | SND_SEQ_REMOVE_TAG_MATCH | SND_SEQ_REMOVE_DEST_CHANNEL);
  snd_seq_remove_events_set_tag(remove, 0x80 | note.key);
  snd_seq_remove_events_set_channel(remove, note.channel);
  snd_seq_remove_events(seq_, remove);
}

void AlsaOutput::endLead() { leadEnded_ = true; }

// Closing the client would drop what its queue still holds.
void AlsaOutput::drain(std::chrono::milliseconds bound) {
  if (!up() || queue_ < 0 || !connected()) return;
  const auto left = std::chrono::microseconds(lastDue_ + queueOrigin_ - std::int64_t(clockMicros()));
  if (left.count() <= 0) return;
  // The kernel's timer hands the last event over within a millisecond.
  std::this_thread::sleep_for(std::min<std::chrono::microseconds>(left + std::chrono::milliseconds(1), bound));
}

void AlsaOutput::countSubscribers() {
  snd_seq_query_subscribe_t* query;
  snd_seq_query_subscribe_alloca(&query);
  snd_seq_addr_t own{};
  own.client = std::uint8_t(client_);
  own.port = std::uint8_t(port_);
  snd_seq_query_subscribe_set_root(query, &own);
  snd_seq_query_subscribe_set_type(query, SND_SEQ_QUERY_SUBS_READ);
  subscribers_.clear();
  for (int index = 0;; ++index) {
    snd_seq_query_subscribe_set_index(query, index);
    if (snd_seq_query_port_subscribers(seq_, query) < 0) break;
    subscribers_.push_back(*snd_seq_query_subscribe_get_addr(query));
  }
  const bool now = !subscribers_.empty();
  if (connected_.exchange(now) != now && changed_) changed_(context_);
}

}  // namespace platform
