#pragma once
// The command Lecture: plays the card file of the start-up folder.
void CardPlayback();
