#include "player/card_playback.h"

void CardPlayback() {}
