/*
 * Sets the program's icon, then registers the main window's class before handing that class to the
 * alert box.
 */
#include "app/program_classes.h"

#include "app/program_icon.h"
#include "main_window/main_window.h"
#include "platform/win/win.h"
#include "screen/alert_box.h"

namespace ProgramClasses {

void registerAll(HINSTANCE instance) {
  SetProgramIcon(32, 32, programIconPixels());
  MainWindow::registerClass(instance);
  AlertBox::registerClass(MainWindow::mainClass());
}

}  // namespace ProgramClasses
