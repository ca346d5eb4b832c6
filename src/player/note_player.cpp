/*
 * Sounds a card line note by note, echoing each character on the console. playLine takes timed
 * notes from LineNotes under the stored settings, sleeps between strike and release in
 * pauseMillis, then polls for a stop. After the tune, pollStopRequest and waitForStopRequest
 * alternate until a stop comes.
 */
#include "player/note_player.h"

#include "main_window/main_window.h"
#include "platform/win/win.h"
#include "player/midi_port.h"
#include "screen/text_console.h"
#include "tune/line_notes.h"

namespace NotePlayer {
namespace {

constexpr int kRowWidth = 31;
constexpr std::int16_t kStopKey = 27;

NoteSettings chosen;

}  // namespace

void useSettings(const NoteSettings& settings) { chosen = settings; }

void playLine(std::string_view line) {
  TextConsole::endLine();
  LineNotes notes(line, chosen);
  if (const auto programChange = notes.start()) MidiPort::send(programChange->message);
  std::int32_t rowCount = 0;
  while (const auto note = notes.next()) {
    TextConsole::printChar(static_cast<unsigned char>(note->echoed));
    if (++rowCount >= kRowWidth) {
      TextConsole::endLine();
      rowCount = 0;
    }
    MidiPort::send(note->on.message);
    pauseMillis(static_cast<std::uint32_t>(note->off.millis - note->on.millis));
    MidiPort::send(note->off.message);
    if (pollStopRequest()) break;
  }
}

bool pollStopRequest() {
  const auto entry = MainWindow::takeKey();
  const bool keyStop = entry && entry->value == kStopKey;
  // All three are queried even when one is down, because each query uses up a press caught during
  // the last wait.
  int buttons = 0;
  if (GetAsyncKeyState(VK_MBUTTON) & 0x8000) buttons |= 4;
  if (GetAsyncKeyState(VK_RBUTTON) & 0x8000) buttons |= 2;
  if (GetAsyncKeyState(VK_LBUTTON) & 0x8000) buttons |= 1;
  return keyStop || buttons != 0;
}

void pauseMillis(std::uint32_t millis) {
  const DWORD target = GetCurrentTime() + DWORD(millis);
  for (;;) {
    MSG msg;
    PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE);
    // The break cuts the note short; the next key poll asks "Stop ?" while
    // the key is still held.
    if (GetAsyncKeyState(VK_CANCEL) != 0) return;
    const DWORD now = GetCurrentTime();
    // The signed difference survives the counter's wrap: with target 5 and now 0xFFFFFFF0 it is
    // -21, so the pause goes on.
    if (static_cast<std::int32_t>(now - target) >= 0) return;
    // Only the break key or the clock ends the pause.
    MsgWaitForMultipleObjects(0, nullptr, false, target - now, QS_KEY);
  }
}

void waitForStopRequest() {
  // A wait wakes only for input that arrives after it starts, so an entry already queued must
  // return here.
  if (MainWindow::keyInputWaiting()) return;
  if (const auto untilAll = MainWindow::millisUntilDeliverAll())
    MsgWaitForMultipleObjects(0, nullptr, false, *untilAll, QS_KEY | QS_MOUSEBUTTON);
  else
    MsgWaitForMultipleObjects(0, nullptr, false, INFINITE, QS_ALLINPUT);
}

}  // namespace NotePlayer
