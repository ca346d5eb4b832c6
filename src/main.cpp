// The real program: the command line, then the X11 screen and the MIDI mapper;
// or, to render the tune to a file, neither.

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/program.h"
#include "command_line/command_line.h"
#include "platform/display/x11/x11_display.h"
#include "platform/midi/mapper/midi_mapper.h"
#include "platform/win/desktop.h"
#include "render/render.h"

int main(int argc, char** argv) {
  const CommandLine::Options options = CommandLine::parse(std::vector<std::string>(argv + 1, argv + argc));
  switch (options.action) {
    case CommandLine::Action::Help: std::fputs(CommandLine::usage(), stdout); return 0;
    case CommandLine::Action::Version: std::fputs(CommandLine::version(), stdout); return 0;
    case CommandLine::Action::Error:
      std::fprintf(stderr, "tonebell: %s\n%s", options.error.c_str(), CommandLine::usage());
      return 2;
    case CommandLine::Action::Render: {
      const auto format = options.renderFormat == CommandLine::RenderFormat::Wav ? Render::Format::Wav : Render::Format::Midi;
      return Render::run(format, options.renderPath, options.cardPath);
    }
    case CommandLine::Action::Run: break;
  }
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
