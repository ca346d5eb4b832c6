// The plainest sender, for comparison: the first line of a tune through
// RtMidi to the JACK MIDI monitor, each note timed by sleep_for alone.
//   baseline_sender TUNE
#include <rtmidi/RtMidi.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

int main(int argc, char** argv) {
  std::ifstream tune(argc > 1 ? argv[1] : "tonebell.txt");
  std::string line;
  std::getline(tune, line);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  RtMidiOut out(RtMidi::UNIX_JACK, "baseline");
  for (unsigned i = 0; i < out.getPortCount() && !out.isPortOpen(); ++i)
    if (out.getPortName(i).find("midi-monitor") != std::string::npos) out.openPort(i);
  if (!out.isPortOpen()) return 1;
  std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the connection takes a cycle or two
  const unsigned char program[] = {0xC0, 14};
  out.sendMessage(program, 2);
  for (unsigned char c : line) {
    const unsigned char note = c > 127 ? c - 128 : c;
    const unsigned char on[] = {0x90, note, 127}, off[] = {0x80, note, 0};
    out.sendMessage(on, 3);
    std::this_thread::sleep_for(std::chrono::milliseconds(165));
    out.sendMessage(off, 3);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the last messages go out
}
