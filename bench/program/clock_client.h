#pragma once
// A JACK client for reading the server's frames against its clock. It is
// activated, and returned once its process callback has run: PipeWire's
// libjack maps a time to frames of another count for a client that has
// not run a cycle.

#include <jack/jack.h>

// nullptr, after a line on stderr, when there is no server or no cycle
// within 2 s.
jack_client_t* openClockClient(const char* name);

// The frame the server gives the moment, from the current cycle's times
// with signed arithmetic: under load PipeWire's jack_time_to_frames once
// answered a moment 2^31 frames away.
jack_nframes_t frameAt(jack_client_t* client, jack_time_t moment);
