#include "game/match/SoundCues.h"

#include <iterator>
#include <string>
#include <vector>

#include "engine/audio/SoundManager.h"
#include "engine/core/Random.h"

namespace {

int LastWowOffset = 0;
int LastSelectOffset = 0;
int LastMatchOffset = 0;

// One Rand() draw; a repeat of the last offset moves on to the next one.
void PlayRandomCue(int firstCue, int count, int& lastOffset) {
    int offset = Rand() % count;
    if (offset == lastOffset) offset = (offset + 1) % count;
    PlaySoundCue(firstCue + offset);
    lastOffset = offset;
}

}  // namespace

void PlaySoundCue(int cue) {
    if (cue < 0 || cue >= SoundCueCount) return;
    // The names as the sound manager takes them, made once: a cue plays at every chain.
    static const std::vector<std::string> names(std::begin(SoundFileNames), std::end(SoundFileNames));
    LoadSound(names[cue]);
    PlaySound(names[cue]);
}

void PlayRandomWowCue() {
    PlayRandomCue(CueWowMessage1, 5, LastWowOffset);
}

void PlayRandomSelectCue() {
    PlayRandomCue(CueTileSelect1, 2, LastSelectOffset);
}

void PlayRandomMatchCue() {
    PlayRandomCue(CueTilesMatch1, 2, LastMatchOffset);
}

void ResetRandomCues() {
    LastWowOffset = 0;
    LastSelectOffset = 0;
    LastMatchOffset = 0;
}
