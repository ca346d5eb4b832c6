// The real program: the command line, then the MIDI mapper, the X11 screen
// and the program; or, to render the tune to a file, none of them.

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/program.h"
#include "command_line/command_line.h"
#include "platform/display/x11/x11_display.h"
#include "platform/midi/mapper/midi_mapper.h"
#include "platform/process.h"
#include "platform/win/desktop.h"
#include "render/render.h"

namespace {

// How long a named destination or the list may wait on a server: long
// enough for one on a busy machine; only a stalled one takes it all.
constexpr std::chrono::seconds serverAnswer{10};

int usageError(const std::string& error) {
  std::fprintf(stderr, "tonebell: %s\n%s", error.c_str(), CommandLine::usage());
  return 2;
}

int render(const CommandLine::Options& options) {
  const auto format = options.renderFormat == CommandLine::RenderFormat::Wav ? Render::Format::Wav : Render::Format::Midi;
  return Render::run(format, options.renderPath, options.cardPath);
}

}  // namespace

int main(int argc, char** argv) {
  const CommandLine::Options options =
      CommandLine::parse(std::vector<std::string>(argv + 1, argv + argc), std::getenv("TONEBELL_OUTPUT"));
  switch (options.action) {
    case CommandLine::Action::Help: std::fputs(CommandLine::usage(), stdout); return 0;
    case CommandLine::Action::Version: std::fputs(CommandLine::version(), stdout); return 0;
    case CommandLine::Action::ListOutputs: platform::listMidiOutputs(stdout, serverAnswer); return 0;
    case CommandLine::Action::Render: return render(options);
    case CommandLine::Action::Error: return usageError(options.error);
    case CommandLine::Action::Run: break;
  }
  // The outputs open while the window does; a destination the user named
  // must be there before it opens.
  platform::useMidiMapper(options.output);
  // From here on an end goes through exitProcess, which closes the outputs.
  if (const auto error = platform::midiDestinationError(serverAnswer)) platform::exitProcess(usageError(*error));
  std::string error;
  auto screen = display::openX11Display(error);
  if (!screen) {
    std::fprintf(stderr, "tonebell: %s\n", error.c_str());
    platform::exitProcess(244);
  }
  platform::startDesktop(*screen);
  return programEntry(static_cast<HINSTANCE>(getpid()));
}
