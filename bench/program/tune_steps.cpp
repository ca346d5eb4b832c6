/*
 * Turns a tune file into MIDI steps or plain characters, and moves forward the absolute deadlines
 * that pace them.
 */
#include "tune_steps.h"

#include <fstream>

std::vector<Step> tuneSteps(const std::string& path) {
  std::ifstream tune(path, std::ios::binary);
  std::vector<Step> steps(1);
  std::string line;
  while (std::getline(tune, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    steps.back().push_back({{0xC0, 14, 0}, 2});
    for (unsigned char c : line) {
      // MIDI data bytes end at 127, so byte 233 becomes note 105.
      const std::uint8_t note = c > 127 ? std::uint8_t(c - 128) : c;
      steps.back().push_back({{0x90, note, 127}, 3});
      // The note-off opens the next step, which the following note-on joins: a single line "ab"
      // gives three steps.
      steps.push_back({{{0x80, note, 0}, 3}});
    }
  }
  if (steps.size() == 1) return {};
  return steps;
}

void addMicros(timespec& t, long long micros) {
  const long long nanos = t.tv_nsec + micros * 1000;
  t.tv_sec += time_t(nanos / 1'000'000'000);
  t.tv_nsec = long(nanos % 1'000'000'000);
}

void addMillis(timespec& t, long ms) { addMicros(t, ms * 1000LL); }

std::string tuneText(const std::string& path) {
  std::ifstream in(path);
  std::string text, line;
  while (std::getline(in, line))
    for (char c : line)
      if (c != '\r') text += c;
  return text;
}
