#pragma once
// The one line of the fatal error box: what failed, in French, then the
// error number as a sign (a blank or "-") and three digits.

#include <string>

std::string fatalErrorText(int errorNumber);
