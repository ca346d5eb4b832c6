#pragma once
// A fresh desktop on the memory screen for each test, with the process
// exit turned into an exception the test can catch.

#include <memory>

#include "platform/display/memory/memory_display.h"

namespace testing_support {

struct ProcessExit {
  int status;
};

class DesktopFixture {
 public:
  explicit DesktopFixture(int width = 640, int height = 480);
  ~DesktopFixture();
  DesktopFixture(const DesktopFixture&) = delete;
  DesktopFixture& operator=(const DesktopFixture&) = delete;

  display::MemoryDisplay& screen() { return *screen_; }

 private:
  std::unique_ptr<display::MemoryDisplay> screen_;
};

}  // namespace testing_support
