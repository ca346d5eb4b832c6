#include "platform/midi/short_message.h"

namespace platform {
namespace {

// Data bytes that follow a status byte; -1 for the ones a short message
// cannot carry (a data byte in the status place, system exclusive).
int dataBytesFor(std::uint8_t status) {
  if (status < 0x80) return -1;
  switch (status >> 4) {
    case 0xC:
    case 0xD:
      return 1;
    case 0xF:
      break;
    default:
      return 2;
  }
  switch (status) {
    case 0xF1:
    case 0xF3:
      return 1;
    case 0xF2:
      return 2;
    case 0xF0:
    case 0xF7:
      return -1;
    default:
      return 0;
  }
}

}  // namespace

ShortMessageBytes unpackShortMessage(std::uint32_t message) {
  ShortMessageBytes result;
  const auto status = std::uint8_t(message & 0xFF);
  const int data = dataBytesFor(status);
  if (data < 0) return result;
  result.bytes = {status, std::uint8_t((message >> 8) & 0xFF), std::uint8_t((message >> 16) & 0xFF)};
  // A data byte with its top bit set would read as a new status on the wire.
  for (int i = 1; i <= data; ++i) {
    if (result.bytes[std::size_t(i)] & 0x80) return ShortMessageBytes{};
  }
  result.count = std::size_t(1 + data);
  return result;
}

}  // namespace platform
