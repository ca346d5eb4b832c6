#pragma once
// The bench's senders play a tune as the program does: at the start of each
// line a program change, then per character a note-on, 165 ms, a note-off.
// What is due at one moment is a step: the previous note's note-off, the
// program change when a line starts, the next note-on. A step lies 165 ms
// after the one before; the last holds only the last note-off.

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

struct Message {
  std::uint8_t bytes[3];
  std::uint8_t count;
};

using Step = std::vector<Message>;

constexpr int noteMillis = 165;

// The tune's lines (LF or CR LF ends, no commas: each line one card line),
// or nothing when the file cannot be read or holds no note.
std::vector<Step> tuneSteps(const std::string& path);

// The tune's characters in order, its line ends left out: what an echo
// prints. Empty when the file cannot be read.
std::string tuneText(const std::string& path);

// An absolute deadline (clock_nanosleep's TIMER_ABSTIME) later by ms, or
// by micros (not below 0).
void addMillis(timespec& t, long ms);
void addMicros(timespec& t, long long micros);
