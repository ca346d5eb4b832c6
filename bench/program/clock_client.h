#pragma once
// A JACK client for reading the server's frames against its clock. It is
// activated, and returned once its process callback has run: PipeWire's
// libjack maps a time to frames of another count for a client that has
// not run a cycle.

#include <jack/jack.h>

#include <cstdint>

// nullptr, after a line on stderr, when there is no server or no cycle
// within 2 s.
jack_client_t* openClockClient(const char* name);

// The frames from the current cycle's start to the moment, by the cycle's
// times with signed arithmetic (under load PipeWire's jack_time_to_frames
// once answered a moment 2^31 frames away), and the cycle's first frame;
// false when the server gives no cycle times.
bool framesFromCycleStart(jack_client_t* client, jack_time_t moment, jack_nframes_t& startFrame,
                          std::int64_t& ahead);
// The frame the server gives the moment, by the same arithmetic.
jack_nframes_t frameAt(jack_client_t* client, jack_time_t moment);
