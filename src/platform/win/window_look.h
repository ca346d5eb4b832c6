#pragma once
// The platform's look: its colours, its raised boxes, its one font.

#include "platform/display/display.h"
#include "platform/win/types.h"

namespace win {

inline constexpr display::Color kBlack{0, 0, 0};
inline constexpr display::Color kWhite{255, 255, 255};
inline constexpr display::Color kFaceGrey{192, 192, 192};
inline constexpr display::Color kShadowGrey{128, 128, 128};
inline constexpr display::Color kTrackGrey{224, 224, 224};
inline constexpr display::Color kCaptionBlue{0, 0, 128};
inline constexpr display::Color kHighlightBlue{0, 0, 128};

// A light top-left edge and a dark bottom-right one, face filled grey.
void drawRaisedBox(display::NativeWindow native, const RECT& box);
// The same edges the other way round, for a pressed look.
void drawSunkenBox(display::NativeWindow native, const RECT& box);

// The desktop's font, read once from the screen.
const display::FontMetrics& systemFont();

}  // namespace win
