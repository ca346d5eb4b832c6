#pragma once
// How long a tune lasts, as a musician reads it: minutes, seconds and
// milliseconds ("5:20.925"), hours first from an hour on ("1:02:03.004").

#include <cstdint>
#include <string>

std::string tuneLength(std::uint64_t millis);
