// What the recorder keeps of one process call: its frame time and its
// events, laid end to end in storage of its own, so that the process
// callback can tell a repeated cycle without allocating.
//
// jackd, after a stall, runs a cycle a second time for a client it woke
// late: the same frame time and the same events, which were recorded the
// first time. PipeWire may report one frame time for two cycles that carry
// different events; those are new and are kept.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

class RecorderCycle {
 public:
  void start(std::uint32_t frame) {
    frame_ = frame;
    length_ = 0;
    whole_ = true;
  }

  // One event at offset time in the cycle. One that does not fit leaves
  // the cycle unlike any other, so it is always recorded.
  void add(std::uint32_t time, const unsigned char* bytes, std::size_t size) {
    const std::uint32_t header[2] = {time, std::uint32_t(size)};
    if (!whole_ || sizeof header + size > kCapacity - length_) {
      whole_ = false;
      return;
    }
    std::memcpy(storage_.data() + length_, header, sizeof header);
    std::memcpy(storage_.data() + length_ + sizeof header, bytes, size);
    length_ += sizeof header + size;
  }

  // Whether this call repeats the cycle before it: the same frame time and
  // the same events, each at the same offset.
  bool repeats(const RecorderCycle& before) const {
    return whole_ && before.whole_ && frame_ == before.frame_ && length_ == before.length_ &&
           std::memcmp(storage_.data(), before.storage_.data(), length_) == 0;
  }

 private:
  static constexpr std::size_t kCapacity = std::size_t(64) << 10;
  std::array<unsigned char, kCapacity> storage_{};
  std::size_t length_ = 0;
  std::uint32_t frame_ = 0;
  bool whole_ = false;  // false before the first call, or when events did not fit
};
