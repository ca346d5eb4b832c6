// Prints the channel messages of a Standard MIDI File, one a line, with
// their moments in milliseconds: "0 C0 0E". For comparing what another
// program reads in a file with what the renderer wrote.
//
//   smf_dump FILE.mid
//
// Exit status: 0, 1 when the file is not sound, 2 for a bad argument.

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "render/smf_reader.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: smf_dump FILE.mid\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const render_test::SmfFile file = render_test::readSmf(bytes);
  if (!file.fault.empty() || file.division <= 0 || (file.division & 0x8000)) {
    std::fprintf(stderr, "smf_dump: %s: %s\n", argv[1], file.fault.empty() ? "no ticks per quarter" : file.fault.c_str());
    return 1;
  }
  // Tempo changes of the first track hold for all; each track's events are
  // printed in turn (a format 0 file has one).
  for (const auto& track : file.tracks) {
    std::uint32_t tempo = 500000;
    std::uint64_t tempoTick = 0;
    double tempoMillis = 0;
    for (const auto& event : track) {
      const double millis = tempoMillis + double(event.tick - tempoTick) * tempo / file.division / 1000;
      if (event.bytes.size() == 5 && event.bytes[0] == 0xFF && event.bytes[1] == 0x51) {
        tempo = (std::uint32_t(event.bytes[2]) << 16) | (std::uint32_t(event.bytes[3]) << 8) | event.bytes[4];
        tempoTick = event.tick;
        tempoMillis = millis;
      }
      if (event.bytes[0] >= 0xF0) continue;
      std::printf("%.0f", millis);
      for (std::uint8_t byte : event.bytes) std::printf(" %02X", byte);
      std::printf("\n");
    }
  }
  return 0;
}
