/*
 * Turns cue numbers into file names through SoundFileNames; the random players hand their picker's
 * number to the same bounds check.
 */
#include "game/level/SoundCues.h"

#include "engine/audio/SoundManager.h"

void PlaySoundCue(int cue) {
    if (cue < 0 || cue >= SoundCueCount) return;
    LoadSound(SoundFileNames[cue]);
    PlaySound(SoundFileNames[cue]);
}

void PlayRandomWowCue() {
    PlaySoundCue(PickRandomWowCue());
}

void PlayRandomSelectCue() {
    PlaySoundCue(PickRandomSelectCue());
}

void PlayRandomMatchCue() {
    PlaySoundCue(PickRandomMatchCue());
}
