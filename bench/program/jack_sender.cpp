#include "jack_sender.h"

#include <chrono>
#include <cstdio>
#include <thread>

bool openSender(SenderClient& sender, const char* name, const char* destination, JackProcessCallback process,
                void* arg) {
  sender.client = jack_client_open(name, JackNoStartServer, nullptr);
  if (!sender.client) {
    std::fprintf(stderr, "%s: no JACK server\n", name);
    return false;
  }
  sender.port = jack_port_register(sender.client, "output", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
  if (!sender.port || jack_set_process_callback(sender.client, process, arg) != 0 ||
      jack_activate(sender.client) != 0 ||
      jack_connect(sender.client, jack_port_name(sender.port), destination) != 0) {
    std::fprintf(stderr, "%s: could not connect to %s\n", name, destination);
    return false;
  }
  settle();
  return true;
}

// The server takes a connection into its graph at a cycle's start; 100 ms
// are four cycles even at 1024 frames.
void settle() { std::this_thread::sleep_for(std::chrono::milliseconds(100)); }
