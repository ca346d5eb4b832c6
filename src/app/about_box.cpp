/*
 * Joins the program's name and the maker's address into one text for the alert box.
 */
#include "app/about_box.h"

#include <string>

#include "app/maker.h"
#include "screen/alert_box.h"

namespace {
constexpr std::int16_t kInformationIcon = 4;
}

void AboutBox() {
  const std::string text = "Vexalune: Tonebell 1|" + std::string(kMakerWebAddress);
  AlertBox::show(kInformationIcon, text, 1, "Orvande");
}
