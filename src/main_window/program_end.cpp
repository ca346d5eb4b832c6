#include "main_window/program_end.h"

#include <cstdio>
#include <cstdlib>

#include "main_window/main_window.h"
#include "main_window/class_registry.h"
#include "platform/process.h"
#include "platform/win/win.h"

void endProgram(int exitCode) {
  if (IsWindow(MainWindow::handle())) DestroyWindow(MainWindow::handle());
  ClassRegistry::removeAll();
  platform::exitProcess(exitCode & 0xFF);
}

void fatalError(int errorNumber) {
  char text[64];
  std::snprintf(text, sizeof text, "Erreur fatale de Tonebell %c%03d", errorNumber < 0 ? '-' : ' ',
                std::abs(errorNumber) % 1000);
  // Whatever ends the box, a signal or a lost display too, ends with its status.
  platform::keepExitStatus(errorNumber & 0xFF);
  MessageBox(nullptr, text, nullptr, MB_OK | MB_ICONHAND);
  endProgram(errorNumber);
}

void checkBreak() {
  if (!(GetAsyncKeyState(VK_CANCEL) & 0x8000)) return;
  if (MessageBox(MainWindow::handle(), "Stop ?", nullptr, MB_YESNO | MB_ICONHAND | MB_TASKMODAL) != IDNO)
    fatalError(-128);
}
