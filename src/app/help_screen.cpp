/*
 * Replaces the console's content with the French help text, blocks until a mouse button is down,
 * then leaves the console empty. The button is read from the key state and not from a message, so
 * the wait takes nothing from the queue.
 */
#include "app/help_screen.h"

#include <string>

#include "app/maker.h"
#include "platform/win/input.h"
#include "platform/win/wait.h"
#include "platform/display/virtual_keys.h"
#include "screen/text_console.h"

namespace {

// The 0x8000 bit means the button is down now; the mask drops the low bit, which can report an
// earlier press.
bool anyMouseButtonDown() {
  return (GetAsyncKeyState(VK_LBUTTON) & 0x8000) || (GetAsyncKeyState(VK_RBUTTON) & 0x8000) ||
         (GetAsyncKeyState(VK_MBUTTON) & 0x8000);
}

}  // namespace

void HelpScreen() {
  using TextConsole::endLine;
  using TextConsole::printLine;
  TextConsole::clear();
  endLine();
  printLine("Ce programme joue des notes midi \xE0 partir des");
  printLine("caract\xE8res du texte tonebell.txt, en canal 1 puis attend");
  printLine("l'appui de la touche ESC (ou clic souris) et l'\xE9teint.");
  endLine();
  // The literal is split because a hex escape takes every hex digit that follows: the "c" of
  // "crire" would join \xE9.
  printLine("Pour modifier la musique il suffit d'\xE9" "crire un texte nomm\xE9");
  printLine("tonebell.txt (avec notepad et finir le texte par Return) ");
  printLine("et le placer dans le m\xEAme dossier que tonebell.exe");
  endLine();
  printLine("Pour utiliser le synth\xE9 interne ou l'interface Midi Mpu 401:");
  printLine("voir le panneau de configuration/multim\xE9" "dia/MIDI.");
  printLine("Pour les volumes en enregistrement ou reproduction,");
  printLine("voir les propri\xE9t\xE9s du Master volume/options.");
  endLine();
  printLine("Plus d'informations sur notre site " + std::string(kMakerScheme) + std::string(kMakerWebAddress));
  // No message is handled meanwhile: what comes stays queued for the main
  // loop. Between two tests it sleeps until a button is pressed anywhere.
  while (!anyMouseButtonDown()) MsgWaitForMultipleObjects(0, nullptr, false, INFINITE, QS_MOUSEBUTTON);
  TextConsole::clear();
}
