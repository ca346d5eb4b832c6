/*
 * Builds the fatal error line from a fixed opening, the cause from a small table if the number is
 * listed there, and the formatted number.
 */
#include "main_window/fatal_error_text.h"

#include <cstdio>
#include <cstdlib>

namespace {

struct Cause {
  int errorNumber;
  const char* text;  // Windows-1252
};

// The literal split before the last e ends the hex escape, which would otherwise take that e as
// another digit.
constexpr Cause kCauses[] = {
    {62, "la derni\xE8re ligne de tonebell.txt n'a pas de fin de ligne"},
    {-2, "tonebell.txt ne peut \xEAtre ouvert ou lu"},
    {-8, "pas assez de m\xE9moire pour le menu"},
    {-12, "la fen\xEAtre principale ne peut \xEAtre cr\xE9\xE9" "e"},
    {-128, "arr\xEAt demand\xE9"},
};

}  // namespace

std::string fatalErrorText(int errorNumber) {
  char number[8];
  // The sign is written apart from three zero-padded digits, so -12 gives "-012"; larger numbers
  // keep their last three digits.
  std::snprintf(number, sizeof number, "%c%03d", errorNumber < 0 ? '-' : ' ', std::abs(errorNumber) % 1000);
  std::string text = "Erreur fatale de Tonebell";
  for (const Cause& cause : kCauses)
    if (cause.errorNumber == errorNumber) text += std::string(" : ") + cause.text;
  return text + " " + number;
}
