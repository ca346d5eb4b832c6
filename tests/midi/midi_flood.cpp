// Floods a JACK MIDI port with numbered events, for the test of the recorder.
//
//   midi_flood CLIENT DESTINATION COUNT
//
// Opens the JACK client CLIENT with a MIDI output "output", connects it to
// DESTINATION, and sends COUNT events: note-ons whose status and data bytes
// hold the event's number, with every 50th a system exclusive message of up
// to 200 bytes. One cycle in ten carries a burst of 500 events, the others
// 0 to 3. Once all are sent and a few more cycles have run, prints them one
// a line in hex ("90 00 05") and ends with status 0; 1 when the server is
// lost or 60 s pass first, 2 for bad arguments or no server.

#include <jack/jack.h>
#include <jack/midiport.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

using Event = std::vector<unsigned char>;

jack_client_t* client = nullptr;
jack_port_t* port = nullptr;
std::vector<Event> events;
std::atomic<bool> go{false};
std::atomic<bool> gone{false};
std::atomic<std::size_t> sent{0};
std::atomic<long> cyclesAfterLast{-1};
long cycle = -1;  // cycles since go was seen, in the process thread only

Event numbered(std::size_t k) {
  if (k % 50 == 49) {
    Event sysex = {0xf0, 0x7d, static_cast<unsigned char>((k >> 14) & 0x7f), static_cast<unsigned char>((k >> 7) & 0x7f),
                   static_cast<unsigned char>(k & 0x7f)};
    sysex.insert(sysex.end(), k % 200, 0x55);
    sysex.push_back(0xf7);
    return sysex;
  }
  return {static_cast<unsigned char>(0x90 | ((k >> 14) & 0x0f)), static_cast<unsigned char>((k >> 7) & 0x7f),
          static_cast<unsigned char>(k & 0x7f)};
}

int process(jack_nframes_t frames, void*) {
  void* buffer = jack_port_get_buffer(port, frames);
  jack_midi_clear_buffer(buffer);
  if (!go.load()) return 0;
  // The connection made before go takes effect from the next cycle on; two
  // cycles of margin.
  if (++cycle < 2) return 0;
  std::size_t next = sent.load();
  if (next >= events.size()) {
    cyclesAfterLast.fetch_add(1);
    return 0;
  }
  const long burst = (cycle % 10 == 0) ? 500 : cycle % 4;
  for (long i = 0; i < burst && next < events.size(); ++i) {
    const jack_nframes_t offset = jack_nframes_t((i * long(frames)) / burst);
    const Event& event = events[next];
    // A full port buffer: the rest goes in the next cycle.
    if (jack_midi_event_write(buffer, offset, event.data(), event.size()) != 0) break;
    ++next;
  }
  sent.store(next);
  if (next >= events.size()) cyclesAfterLast.store(0);
  return 0;
}

void shutdown(jack_status_t, const char*, void*) { gone.store(true); }

void silent(const char*) {}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 || std::atol(argv[3]) <= 0) {
    std::fprintf(stderr, "usage: midi_flood CLIENT DESTINATION COUNT\n");
    return 2;
  }
  const std::size_t count = std::size_t(std::atol(argv[3]));
  for (std::size_t k = 0; k < count; ++k) events.push_back(numbered(k));

  jack_set_info_function(silent);
  client = jack_client_open(argv[1], jack_options_t(JackNoStartServer | JackUseExactName), nullptr);
  if (!client) {
    std::fprintf(stderr, "midi_flood: no JACK server\n");
    return 2;
  }
  port = jack_port_register(client, "output", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
  if (!port || jack_set_process_callback(client, process, nullptr) != 0) {
    std::fprintf(stderr, "midi_flood: cannot register the port\n");
    return 2;
  }
  jack_on_info_shutdown(client, shutdown, nullptr);
  if (jack_activate(client) != 0 || jack_connect(client, jack_port_name(port), argv[2]) != 0) {
    std::fprintf(stderr, "midi_flood: cannot connect to %s\n", argv[2]);
    jack_client_close(client);
    return 2;
  }
  go.store(true);

  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (cyclesAfterLast.load() < 4 && !gone.load() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  const bool done = cyclesAfterLast.load() >= 4;
  if (!done) {
    // A client whose server is gone is not closed: that can wait forever.
    std::fprintf(stderr, "midi_flood: %s after %zu of %zu events\n", gone.load() ? "the server was lost" : "60 s passed",
                 sent.load(), count);
    std::fflush(nullptr);
    std::_Exit(1);
  }
  jack_deactivate(client);
  jack_client_close(client);
  for (const Event& event : events) {
    std::string line;
    char hex[4];
    for (unsigned char byte : event) {
      std::snprintf(hex, sizeof hex, "%02x ", unsigned(byte));
      line += hex;
    }
    line.pop_back();
    std::puts(line.c_str());
  }
  return 0;
}
