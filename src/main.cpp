// The real program: the command line, then the MIDI mapper, the X11 screen
// and the program; or, to render the tune to a file, none of them.

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/program.h"
#include "command_line/command_line.h"
#include "platform/display/x11/x11_display.h"
#include "platform/end_signals.h"
#include "platform/midi/mapper/midi_mapper.h"
#include "platform/process.h"
#include "platform/process_limits.h"
#include "platform/quoted.h"
#include "platform/thread_slice.h"
#include "platform/win/desktop.h"
#include "player/note_player.h"
#include "render/render.h"

namespace {

using Kind = platform::OutputChoice::Kind;

// How long a named destination may wait on a server at start: long enough
// for one on a busy machine; only a stalled one takes it all.
constexpr std::chrono::seconds serverAnswer{10};
// --list-outputs is asked by someone waiting at a prompt: a stalled server
// costs its lines, not the answer.
constexpr std::chrono::milliseconds listAnswer{1500};

// A descriptor 0, 1 or 2 that was closed would go to the next file opened,
// the X connection or a render's output, and a line for stderr into it.
void openStandardDescriptors() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    const int opened = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    if (opened >= 0 && opened != fd) {
      dup2(opened, fd);
      close(opened);
    }
  }
}

int usageError(const std::string& error) {
  std::fprintf(stderr, "tonebell: %s\nTry 'tonebell --help' for more information.\n", error.c_str());
  return 2;
}

// A destination the user named must be there: the mapper's line, whose
// names come from the user, with its control characters escaped.
void checkDestination(std::chrono::milliseconds bound) {
  if (const auto error = platform::midiDestinationError(bound)) platform::exitProcess(usageError(escaped(*error)));
}

// After the destinations, what the notes are played with, when the user
// chose it: the list itself stays one destination a line.
void tellNotes(const CommandLine::Options& options) {
  if (options.notesChosen) std::printf("\nThe notes: %s\n", options.notes.text().c_str());
}

int listOutputs(const CommandLine::Options& options) {
  const platform::OutputChoice& output = options.output;
  if (output.kind != Kind::Alsa && output.kind != Kind::Jack) {
    platform::listMidiOutputs(stdout, listAnswer);
    tellNotes(options);
    return 0;
  }
  // As a start would: the named destination is looked for first, within
  // the same bound as the whole list.
  const auto start = std::chrono::steady_clock::now();
  platform::useMidiMapper(output);
  checkDestination(listAnswer);
  if (platform::takeEndSignal()) platform::exitProcess(0);
  const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  platform::listMidiOutputs(stdout, std::max(listAnswer - spent, std::chrono::milliseconds{0}));
  tellNotes(options);
  platform::exitProcess(0);
}

Render::Format renderFormat(CommandLine::RenderFormat format) {
  switch (format) {
    case CommandLine::RenderFormat::Wav: return Render::Format::Wav;
    case CommandLine::RenderFormat::Svg: return Render::Format::Svg;
    case CommandLine::RenderFormat::Midi: break;
  }
  return Render::Format::Midi;
}

int render(const CommandLine::Options& options) {
  Render::Settings settings;
  settings.notes = options.notes;
  // Every tune is tonebell.txt, a name that tells nothing; one given is the tune's own.
  settings.trackNamed = options.cardGiven;
  // Said to the person at the terminal; a script that keeps stderr gets
  // only the errors, as ever.
  settings.summary = isatty(STDERR_FILENO) == 1;
  return Render::run(renderFormat(options.renderFormat), options.renderPath, options.cardPath, settings);
}

int run(int argc, char** argv) {
  openStandardDescriptors();
  const CommandLine::Options options = CommandLine::parse(std::vector<std::string>(argv + 1, argv + argc),
                                                          [](const char* name) { return std::getenv(name); });
  // Before any worker or port that a server, a patchbay or a session
  // manager can see exists: from here on the end signals wait to be taken,
  // and every end is the orderly one; a render takes them between notes.
  if (options.action == CommandLine::Action::Run || options.action == CommandLine::Action::ListOutputs ||
      options.action == CommandLine::Action::Render)
    platform::catchEndSignals();
  switch (options.action) {
    case CommandLine::Action::Help: std::fputs(CommandLine::usage(), stdout); return 0;
    case CommandLine::Action::Version: std::fputs(CommandLine::version(), stdout); return 0;
    case CommandLine::Action::ListOutputs: return listOutputs(options);
    case CommandLine::Action::Render: return render(options);
    case CommandLine::Action::Error: return usageError(options.error);
    case CommandLine::Action::Run: break;
  }
  // fontconfig, Xft and the outputs' libraries crash where an allocation
  // fails: without the window's room, one line instead.
  if (const std::uint64_t room = platform::memoryRoom(); room < platform::windowMemory()) {
    std::fprintf(stderr, "tonebell: not enough memory for the window (%s)\n",
                 platform::memoryShortfall(room, platform::windowMemory()).c_str());
    platform::exitProcess(244);
  }
  // This thread times the notes; the workers the mapper starts do not.
  platform::askShortSlices();
  NotePlayer::useSettings(options.notes);
  // The outputs open while the window does; a destination the user named
  // must be there before it opens.
  platform::setMidiNoteLength(std::chrono::milliseconds(options.notes.noteMillis));
  platform::useMidiMapper(options.output);
  // From here on an end goes through exitProcess, which closes the outputs.
  checkDestination(serverAnswer);
  if (platform::takeEndSignal()) platform::exitProcess(0);
  std::string error;
  std::unique_ptr<display::Display> screen = display::openX11Display(error);
  if (!screen) {
    std::fprintf(stderr, "tonebell: %s\n", error.c_str());
    platform::exitProcess(244);
  }
  // The screen is left open at the end: the X server takes the connection
  // back at _exit, and XCloseDisplay there can deadlock inside libXi (an
  // XInput event read by its XSync looks up the extension under the
  // display's own lock).
  platform::startDesktop(*screen);
  platform::exitProcess(programEntry(static_cast<HINSTANCE>(getpid())));
}

}  // namespace

int main(int argc, char** argv) { return platform::runWithinLimits(run, argc, argv); }
