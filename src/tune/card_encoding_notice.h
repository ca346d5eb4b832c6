#pragma once
// One line on stderr when a card file read to its end was UTF-8: its bytes
// still play as Windows-1252, as always; the line says how to convert it.

#include <string_view>

#include "tune/card_line_reader.h"

// shownName: the file as the line names it.
void tellIfUtf8(const CardLineReader& reader, std::string_view shownName);
