#include "app/program_classes.h"

#include <string>

#include "app/program_icon.h"
#include "app/window_procedure.h"
#include "platform/win/win.h"
#include "screen/alert_box.h"

namespace ProgramClasses {
namespace {

HINSTANCE copy = 0;
std::string mainName;

}  // namespace

void registerAll(HINSTANCE instance) {
  copy = instance;
  mainName = "Tonebell.Main." + std::to_string(instance);
  SetProgramIcon(32, 32, programIconPixels());
  WNDCLASS main;
  main.style = CS_HREDRAW | CS_VREDRAW;
  main.windowProc = mainWindowProcedure;
  main.instance = instance;
  main.icon = LoadIcon(instance, 1);
  main.cursor = LoadCursor(0, IDC_ARROW);
  main.background = GetSysColorBrush(COLOR_WINDOW);
  main.className = mainName.c_str();
  RegisterClass(&main);
  AlertBox::registerClass(main);
}

void unregisterAll() {
  UnregisterClass(mainName.c_str(), copy);
  AlertBox::unregisterClass();
}

HINSTANCE instance() { return copy; }

const char* mainClassName() { return mainName.c_str(); }

}  // namespace ProgramClasses
