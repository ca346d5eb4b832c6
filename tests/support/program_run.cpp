/*
 * Runs the program on the fixture's desktop with its MIDI going to a recorder, turns the way it
 * ends into a status, and reads the results back from the recorder and the screen.
 */
#include "support/program_run.h"

#include "support/midi_hex.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "main_window/main_window.h"
#include "app/program.h"
#include "platform/win/window.h"

namespace testing_support {

// The base class has started the desktop by now, and midi_ is already constructed.
ProgramRun::ProgramRun() { platform::useMidiRecorder(midi_); }

int ProgramRun::run() {
  try {
    programEntry(1);
  } catch (const ProcessExit& exit) {
    return exit.status;
  } catch (const display::ScriptEnded& ended) {
    ADD_FAILURE() << ended.what();
  }
  return -1;
}

std::vector<std::string> ProgramRun::midiBytes() const { return hexMessages(midi_); }

int ProgramRun::clientLeft() const {
  POINT p{0, 0};
  ClientToScreen(MainWindow::handle(), &p);
  return p.x;
}

int ProgramRun::clientTop() const {
  POINT p{0, 0};
  ClientToScreen(MainWindow::handle(), &p);
  return p.y;
}

// Stops at the first pixel that is not opaque white; an empty rectangle gives false.
bool ProgramRun::inked(int x, int y, int width, int height) {
  for (int j = y; j < y + height; ++j)
    for (int i = x; i < x + width; ++i)
      if (screen().pixel(i, j) != 0xFFFFFFFFu) return true;
  return false;
}

}  // namespace testing_support
