// The MIDI messages that a Lecture of a card file sends, one a line as the
// recorder writes them ("90 41 7f"), for the tests that check what reached
// a destination: the program's own card-line reader, and for each card
// line its program change, then each character's note-on and note-off.
//
//   card_messages tonebell.txt
//
// Exit status 1 when the file cannot be read or its last line has no end.

#include <cstdio>
#include <fstream>

#include "tune/card_line_reader.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: card_messages FILE\n");
    return 2;
  }
  std::ifstream file(argv[1], std::ios::binary);
  if (!file) return 1;
  CardLineReader reader([&file](char* buffer, int size) {
    file.read(buffer, size);
    return file.bad() ? -1 : int(file.gcount());
  });
  std::string line;
  while (!reader.atEnd()) {
    if (reader.readLine(line) != CardLineReader::Result::Line) return 1;
    std::printf("c0 0e\n");
    for (unsigned char c : line) {
      const unsigned note = c > 127 ? c - 128u : c;  // as the note player folds it
      std::printf("90 %02x 7f\n80 %02x 00\n", note, note);
    }
  }
  return 0;
}
