#pragma once
// The whole program, started from its entry on the memory screen with the
// MIDI recorder, driven by the screen's script.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/midi/midi_recorder.h"
#include "support/desktop_fixture.h"

namespace testing_support {

class ProgramRun : public DesktopFixture {
 public:
  ProgramRun();

  // Runs the program until it ends; gives its exit status. A program still
  // running when the script is over fails the test and gives -1.
  int run();

  platform::MidiRecorder& midi() { return midi_; }
  // The MIDI messages as hex strings such as "90 41 7F".
  std::vector<std::string> midiBytes() const;

  // Where the main window's client area lies on the screen.
  int clientLeft() const;
  int clientTop() const;
  // Whether any pixel in the rectangle (screen coordinates) is not white.
  bool inked(int x, int y, int width, int height);

 private:
  platform::MidiRecorder midi_;
};

}  // namespace testing_support
