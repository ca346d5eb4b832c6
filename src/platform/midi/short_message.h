#pragma once
// A packed short message taken apart into the bytes that go on the wire.

#include <array>
#include <cstddef>
#include <cstdint>

namespace platform {

struct ShortMessageBytes {
  std::array<std::uint8_t, 3> bytes{};
  // 0: not a message that can be sent on its own (running status, system
  // exclusive, a data byte of 0x80 or more)
  std::size_t count = 0;
};

ShortMessageBytes unpackShortMessage(std::uint32_t message);

}  // namespace platform
