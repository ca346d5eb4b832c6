#pragma once
// The command Aide: the help text until a mouse button is pressed.
void HelpScreen();
