/*
 * Ends the program in a fixed order: the window is destroyed first, because a class cannot be
 * unregistered while a window of it exists, then the classes go, then the process.
 */
#include "main_window/program_end.h"

#include <string>

#include "main_window/class_registry.h"
#include "main_window/fatal_error_text.h"
#include "main_window/main_window.h"
#include "platform/process.h"
#include "platform/win/win.h"

void endProgram(int exitCode) {
  if (IsWindow(MainWindow::handle())) DestroyWindow(MainWindow::handle());
  ClassRegistry::removeAll();
  // An exit status has eight bits, so -12 becomes 244.
  platform::exitProcess(exitCode & 0xFF);
}

void fatalError(int errorNumber) {
  const std::string text = fatalErrorText(errorNumber);
  // Whatever ends the box, a signal or a lost display too, ends with its status.
  platform::keepExitStatus(errorNumber & 0xFF);
  MessageBox(nullptr, text.c_str(), nullptr, MB_OK | MB_ICONHAND);
  endProgram(errorNumber);
}

void checkBreak() {
  if (!(GetAsyncKeyState(VK_CANCEL) & 0x8000)) return;
  // Any result but No ends the program.
  if (MessageBox(MainWindow::handle(), "Stop ?", nullptr, MB_YESNO | MB_ICONHAND | MB_TASKMODAL) != IDNO)
    fatalError(-128);
}
