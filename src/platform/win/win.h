#pragma once
// Everything the program may call of our desktop platform.

#include "platform/win/dialog.h"
#include "platform/win/gdi.h"
#include "platform/win/input.h"
#include "platform/display/virtual_keys.h"
#include "platform/win/menu.h"
#include "platform/win/message_box.h"
#include "platform/win/messages.h"
#include "platform/win/metrics.h"
#include "platform/win/monitor.h"
#include "platform/win/queue.h"
#include "platform/win/types.h"
#include "platform/win/wait.h"
#include "platform/win/window.h"
