#pragma once
// The command A Propos: the About box.
void AboutBox();
