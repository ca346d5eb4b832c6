#pragma once
// The JACK side of the bench's own senders: a client with one MIDI output
// port, "output", connected to a destination port.

#include <jack/jack.h>

struct SenderClient {
  jack_client_t* client = nullptr;
  jack_port_t* port = nullptr;
};

// Opens the client NAME, sets PROCESS (with ARG), activates it and connects
// its port to DESTINATION; false after a line on stderr.
bool openSender(SenderClient& sender, const char* name, const char* destination, JackProcessCallback process,
                void* arg);

// Lets a few cycles pass, for a new connection or the last events.
void settle();
