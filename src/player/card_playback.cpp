#include "player/card_playback.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "main_window/program_end.h"
#include "platform/dos/dos_call.h"
#include "player/card_file.h"
#include "player/note_player.h"
#include "screen/alert_box.h"
#include "screen/text_console.h"
#include "tune/card_encoding_notice.h"
#include "tune/card_lines.h"

namespace {

constexpr std::int16_t kExclamationIcon = 1;
constexpr std::uint16_t kOrdinaryFiles = 1;

bool cardFileExists() {
  DosRegisters r;
  r.ah = DOS_FIND_FIRST;
  r.cx = kOrdinaryFiles;
  r.path = CardFile::path.c_str();
  DOS3Call(r);
  return !r.carry;
}

// The alert shows the path as it is, so each of its backslashes goes
// escaped, and so does a bar, which a Linux folder name may hold.
std::string missingFileText() {
  std::string text = "Il manque la carte musicale|";
  for (char c : CardFile::path) {
    if (c == '\\' || c == '|') text += '\\';
    text += c;
  }
  return text;
}

// Esc brings the alert back; only its button ends it. An alert that cannot
// be made at all (answer 0) ends it too, rather than trying for ever.
void alertMissingFile() {
  const std::string text = missingFileText();
  std::int16_t answer = 0;
  do {
    answer = AlertBox::show(kExclamationIcon, text, 1, " OK ");
  } while (answer != 1 && answer != 0);
}

// The box says what failed; one line on stderr adds why, for a user who
// started the program from a terminal.
[[noreturn]] void cardFileError(const std::string& what, int errorNumber) {
  std::fprintf(stderr, "tonebell: tonebell.txt: %s (error %d)\n", what.c_str(), errorNumber);
  fatalError(errorNumber);
}

std::uint16_t openCardFile() {
  DosRegisters r;
  r.ah = DOS_OPEN;
  r.al = 0;
  r.path = CardFile::path.c_str();
  DOS3Call(r);
  if (r.carry) cardFileError(std::string("cannot be opened: ") + std::strerror(r.systemError), -2);
  return r.ax;
}

void closeCardFile(std::uint16_t handle) {
  DosRegisters r;
  r.ah = DOS_CLOSE;
  r.bx = handle;
  DOS3Call(r);
}

void playCardLines(std::uint16_t handle) {
  CardLineReader reader(handle);
  CardLines lines(reader);
  while (const auto cardLine = lines.next()) NotePlayer::playLine(*cardLine);
  tellIfUtf8(reader, "tonebell.txt");
  switch (lines.end()) {
    case CardEnd::Whole: break;
    case CardEnd::MissingLineEnd: cardFileError("the last line has no line end", 62);
    case CardEnd::ReadFailed: cardFileError(std::string("cannot be read: ") + std::strerror(reader.readError()), -2);
  }
}

}  // namespace

void CardPlayback() {
  CardFile::buildPath();
  TextConsole::clear();
  if (!cardFileExists()) {
    alertMissingFile();
    TextConsole::clear();
    return;
  }
  const std::uint16_t handle = openCardFile();
  playCardLines(handle);
  closeCardFile(handle);
  while (!NotePlayer::pollStopRequest()) NotePlayer::waitForStopRequest();
  TextConsole::clear();
}
