#include "app/about_box.h"

void AboutBox() {}
