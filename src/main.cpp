// The real program: the X11 screen and the MIDI mapper.

#include <unistd.h>

#include <cstdio>
#include <string>

#include "app/program.h"
#include "platform/display/x11/x11_display.h"
#include "platform/midi/mapper/midi_mapper.h"
#include "platform/win/desktop.h"

int main() {
  std::string error;
  auto screen = display::openX11Display(error);
  if (!screen) {
    std::fprintf(stderr, "tonebell: %s\n", error.c_str());
    return 244;
  }
  platform::useMidiMapper();
  platform::startDesktop(*screen);
  return programEntry(static_cast<HINSTANCE>(getpid()));
}
