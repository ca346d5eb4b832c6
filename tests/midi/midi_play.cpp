// Plays messages given on the command line through MIDI_MAPPER, as the
// program would: open, full volume, the messages, close.
//
//   midi_play [--output=DEST] C00E 90457F +500 804500
//
// A word of hex digits is one message, status first; +N waits N ms. The
// messages start once every output has opened or failed.
// Exit status: 0 when the mapper opened, 3 when it did not (the messages are
// then refused, as they are for the program), 2 for a bad argument.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/midi/mapper/midi_mapper.h"
#include "platform/midi/midi_out.h"

namespace {

bool parseMessage(const std::string& word, DWORD& message) {
  if (word.empty() || word.size() > 6 || word.size() % 2 != 0) return false;
  message = 0;
  for (std::size_t i = 0; i < word.size(); i += 2) {
    char* end = nullptr;
    const std::string pair = word.substr(i, 2);
    const unsigned long byte = std::strtoul(pair.c_str(), &end, 16);
    if (*end != '\0') return false;
    message |= DWORD(byte) << (4 * i);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  int first = 1;
  platform::OutputChoice choice;
  if (argc > 1 && std::string(argv[1]).starts_with("--output=")) {
    const auto parsed = platform::parseOutputChoice(std::string(argv[1]).substr(9));
    if (!parsed) {
      std::fprintf(stderr, "midi_play: not a destination: %s\n", argv[1]);
      return 2;
    }
    choice = *parsed;
    first = 2;
  }
  platform::useMidiMapper(choice);
  HMIDIOUT out = nullptr;
  const bool opened = midiOutOpen(&out, MIDI_MAPPER, 0, 0, CALLBACK_NULL) == MMSYSERR_NOERROR;
  midiOutSetVolume(out, 0xFFFFFFFFu);
  platform::waitForMidiOutputs(std::chrono::seconds(10));
  for (int i = first; i < argc; ++i) {
    const std::string word = argv[i];
    DWORD message = 0;
    if (word[0] == '+') {
      std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(word.c_str() + 1)));
    } else if (parseMessage(word, message)) {
      midiOutShortMsg(out, message);
    } else {
      std::fprintf(stderr, "midi_play: not a message: %s\n", word.c_str());
      midiOutClose(out);
      return 2;
    }
  }
  midiOutClose(out);
  return opened ? 0 : 3;
}
