#pragma once
// Where an alert's parts go, from the system font's base units.

#include <vector>

#include "platform/win/types.h"

struct AlertMetrics {
  int baseWidth = 0;   // the system font's average character width
  int baseHeight = 0;  // its character height
  int iconWidth = 0;
  int iconHeight = 0;
  RECT monitor;  // the one the alert is centred on, screen coordinates
};

struct AlertSizes {
  int lineCount = 0;
  int longestLine = 0;   // in characters
  int longestLabel = 0;  // in characters
  int buttonCount = 0;
  bool withIcon = false;
};

// The dialog frame around the client area.
inline constexpr int kAlertFrame = 4;

struct AlertLayout {
  RECT client;  // screen coordinates
  RECT window;  // screen coordinates: the client area and the frame
  POINT icon;   // client coordinates, from here on
  RECT text;
  std::vector<RECT> buttons;
};

AlertLayout layOutAlert(const AlertSizes& sizes, const AlertMetrics& metrics);
