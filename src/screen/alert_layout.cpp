/*
 * Sizes the client area from character counts and the font's base units, places icon, text and
 * buttons inside it, and last centres it on the monitor and adds the frame.
 */
#include "screen/alert_layout.h"

#include <algorithm>

AlertLayout layOutAlert(const AlertSizes& sizes, const AlertMetrics& m) {
  const int bw = m.baseWidth;
  const int bh = m.baseHeight;
  const int n = sizes.lineCount;
  const int buttons = sizes.buttonCount;
  const int labelWidth = sizes.longestLabel + 2;
  const int ix = sizes.withIcon ? m.iconWidth + 16 : 0;
  const int iy = sizes.withIcon ? m.iconHeight + 12 : 0;

  const int rowWidth = ((labelWidth + 1) * buttons + 2) * bw + ix;
  // At least as wide as the button row; a base width of zero must not reach the division.
  const int textColumns = std::max(sizes.longestLine, bw > 0 ? rowWidth / bw : 0);
  const int clientWidth = std::max(textColumns * bw + ix, rowWidth) + 20;
  int clientHeight = (n + 4) * bh;
  if (sizes.withIcon) clientHeight = std::max(clientHeight, 3 * bh + iy);

  AlertLayout layout;
  layout.icon = {bw / 2 + 8, bh / 2 + 6};
  const int textLeft = bw / 2 + ix;
  const int textTop = bh / 2;
  layout.text = {textLeft, textTop, clientWidth - 8, textTop + n * bh};

  // A single line leaves a wider gap: at a height of 16 the buttons start at 40, not 32.
  const int buttonTop = n == 1 ? 20 * bh / 8 : (n + 1) * bh;
  // One column separates neighbours. With base width 8, two buttons, a longest label of 6 and
  // short text without an icon, the client is 180 wide, and the buttons span 18 to 82 and 90 to
  // 154.
  const int pitch = (labelWidth + 1) * bw;
  int firstLeft = (clientWidth - pitch * buttons) / 2;
  if (firstLeft < ix) firstLeft = ix + 4;
  for (int k = 0; k < buttons; ++k) {
    const int left = firstLeft + k * pitch;
    layout.buttons.push_back({left, buttonTop, left + labelWidth * bw, buttonTop + bh + 8});
  }

  const int left = m.monitor.left + (m.monitor.right - m.monitor.left - clientWidth) / 2;
  const int top = m.monitor.top + (m.monitor.bottom - m.monitor.top - clientHeight) / 2;
  layout.client = {left, top, left + clientWidth, top + clientHeight};
  layout.window = {left - kAlertFrame, top - kAlertFrame, left + clientWidth + kAlertFrame,
                   top + clientHeight + kAlertFrame};
  return layout;
}
