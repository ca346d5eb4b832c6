// What most programs do: the tune through RtMidi's JACK output, each step
// sent as its thread wakes at the step's deadline (sleep_until, absolute,
// so no work and no late wake-up adds up). RtMidi writes every message at
// the start of the next cycle, so its error is bound to the period. Prints
// "start MICROS": the first step's moment on JACK's clock, from which
// step k is due k x 165 ms later.
//   rtmidi_sender TUNE DESTINATION   (a JACK MIDI input port, client:port)
#include <jack/jack.h>
#include <rtmidi/RtMidi.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "tune_steps.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: rtmidi_sender TUNE DESTINATION\n");
    return 2;
  }
  const std::vector<Step> steps = tuneSteps(argv[1]);
  if (steps.empty()) {
    std::fprintf(stderr, "rtmidi_sender: no note in %s\n", argv[1]);
    return 2;
  }
  RtMidiOut out(RtMidi::UNIX_JACK, "rtmidi");
  for (unsigned i = 0; i < out.getPortCount() && !out.isPortOpen(); ++i)
    if (out.getPortName(i) == argv[2]) out.openPort(i);
  if (!out.isPortOpen()) {
    std::fprintf(stderr, "rtmidi_sender: no port %s\n", argv[2]);
    return 1;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the connection takes a cycle or two
  // steady_clock is CLOCK_MONOTONIC, which JACK's clock reads too.
  const auto start = std::chrono::steady_clock::now();
  std::printf("start %llu\n", static_cast<unsigned long long>(jack_get_time()));
  std::fflush(stdout);
  for (std::size_t i = 0; i < steps.size(); ++i) {
    std::this_thread::sleep_until(start + std::chrono::milliseconds(noteMillis) * i);
    for (const Message& m : steps[i]) out.sendMessage(m.bytes, m.count);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the last messages go out
}
