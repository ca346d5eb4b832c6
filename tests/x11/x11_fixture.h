#pragma once
// A private X server for each test, with or without openbox, and the X11
// backend connected to it.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/display.h"
#include "x_probe.h"
#include "x_servers.h"

namespace x11test {

class ScreenTest : public ::testing::Test {
 protected:
  void startServers(bool withOpenbox);
  void TearDown() override;

  // A shell command against the test's server; fails the test on a bad status.
  std::string tool(const std::string& command);
  // The limit of a wait for something to happen: it only keeps a test from
  // hanging, as each wait ends as soon as its condition holds.
  static constexpr int kWaitMs = 60000;
  // Events as they come, in real time, until one satisfies until or the time is up.
  std::vector<display::Event> collect(int milliseconds,
                                      const std::function<bool(const display::Event&)>& until = {});
  // The same while a command runs beside: xdotool maps a keysym the keyboard
  // lacks for a moment only, so its keys must be read while it is mapped.
  std::vector<display::Event> collectDuring(const std::string& command, int milliseconds,
                                            const std::function<bool(const display::Event&)>& until);
  // A shown TopLevel window with its frame at outer.
  display::NativeWindow openTopLevel(display::Rect outer, std::string_view title = "Vexalune : Tonebell 1");
  display::NativeWindow openPopup(display::Rect outer);
  // Reads events until condition holds, kWaitMs at most; whether it held.
  bool waitUntil(const std::function<bool()>& condition);
  // Returns once the server has carried out everything the backend sent.
  void settle() { screen->queryPointer(); }

  Xvfb xvfb;
  std::unique_ptr<Openbox> openbox;
  std::unique_ptr<display::Display> screen;
  std::unique_ptr<Probe> probe;
};

class WithOpenbox : public ScreenTest {
 protected:
  void SetUp() override { startServers(true); }
};

class WithoutWindowManager : public ScreenTest {
 protected:
  void SetUp() override { startServers(false); }
};

}  // namespace x11test
