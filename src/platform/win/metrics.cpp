/*
 * Answers size queries from the current screen, the system font and fixed pixel values. Caption
 * and menu heights follow the font, so layouts should ask here rather than assume a number.
 */
#include "platform/win/metrics.h"

#include "platform/win/window_look.h"
#include "platform/win/window_object.h"

int GetSystemMetrics(int index) {
  const display::FontMetrics& font = win::systemFont();
  switch (index) {
    case SM_CXSCREEN: return win::screen().screenWidth();
    case SM_CYSCREEN: return win::screen().screenHeight();
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB: return 16;
    case SM_CYCAPTION: return font.height + 4;
    case SM_CYMENU: return font.height + 4;
    case SM_CXBORDER:
    case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME: return 4;
    case SM_CXFRAME:
    case SM_CYFRAME: return 4;
    case SM_CXICON:
    case SM_CYICON: return 32;
    // An unknown index gives 0, not an error.
    default: return 0;
  }
}

DWORD GetDialogBaseUnits() {
  const display::FontMetrics& font = win::systemFont();
  // Width in the low word, height in the high word: 8 and 16 give 0x00100008.
  return DWORD(font.averageWidth & 0xFFFF) | (DWORD(font.height & 0xFFFF) << 16);
}
