#pragma once
// The notes a device has turned on and not yet off, so that the end of the
// process can turn them off: an external synthesizer would hold a note for
// ever without its note-off.

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

class SoundingNotes {
 public:
  void note(const std::uint8_t* bytes, std::size_t count);  // every message sent
  // The note-off of every note still sounding, then All Notes Off on each
  // channel that played a note (never on one we did not use: another
  // program may be playing there); forgets them.
  std::vector<std::array<std::uint8_t, 3>> takeClosingMessages();

 private:
  std::array<std::bitset<128>, 16> sounding_{};
  std::bitset<16> played_;
};

}  // namespace platform
