/*
 * Keeps a desktop running on a memory screen for as long as the fixture lives, and makes a process
 * exit unwind to the test as a ProcessExit.
 */
#include "support/desktop_fixture.h"

#include "platform/process.h"
#include "platform/win/desktop.h"

namespace testing_support {
namespace {
[[noreturn]] void throwExit(int status) { throw ProcessExit{status}; }
}  // namespace

DesktopFixture::DesktopFixture(int width, int height)
    : screen_(std::make_unique<display::MemoryDisplay>(width, height)) {
  platform::setExitHandler(throwExit);
  platform::startDesktop(*screen_);
}

DesktopFixture::~DesktopFixture() {
  // The body runs before screen_ is destroyed, so the desktop stops while its display still
  // exists.
  platform::stopDesktop();
  platform::setExitHandler(nullptr);
}

}  // namespace testing_support
