#pragma once
// The maker's web address: one setting, shown with its scheme on the help
// screen and without it in the About box.

#include <string_view>

inline constexpr std::string_view kMakerScheme = "https://";
inline constexpr std::string_view kMakerWebAddress = "www.vexalune.example";
