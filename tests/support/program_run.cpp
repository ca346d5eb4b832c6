#include "support/program_run.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "app/main_window.h"
#include "app/program.h"
#include "platform/win/window.h"

namespace testing_support {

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

std::vector<std::string> ProgramRun::midiBytes() const {
  std::vector<std::string> out;
  for (const auto& m : midi_.messages()) {
    std::string s;
    for (auto b : m.bytes) {
      char hex[4];
      std::snprintf(hex, sizeof hex, s.empty() ? "%02X" : " %02X", b);
      s += hex;
    }
    out.push_back(s);
  }
  return out;
}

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

bool ProgramRun::inked(int x, int y, int width, int height) {
  for (int j = y; j < y + height; ++j)
    for (int i = x; i < x + width; ++i)
      if (screen().pixel(i, j) != 0xFFFFFFFFu) return true;
  return false;
}

}  // namespace testing_support
