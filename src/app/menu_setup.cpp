#include "app/menu_setup.h"

void installMenu() {}
