#pragma once
// Level scene: the game's sounds played by cue number, through the sound manager.

#include "game/field/SoundCue.h"

// LoadSound then PlaySound of the cue's file; nothing for a number outside the table.
void PlaySoundCue(int cue);

// PlaySoundCue of the pickers' choice (SoundCue.h).
void PlayRandomWowCue();     // 18 to 22
void PlayRandomSelectCue();  // 4 and 5, in turn
void PlayRandomMatchCue();   // 39 and 40, in turn
