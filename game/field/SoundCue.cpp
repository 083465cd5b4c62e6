#include "game/field/SoundCue.h"

#include "engine/core/Random.h"

namespace {

int LastWowOffset = 0;
int LastSelectOffset = 0;
int LastMatchOffset = 0;

// One Rand() draw; a repeat of the last offset moves on to the next one.
int PickRandomCue(int firstCue, int count, int& lastOffset) {
    int offset = Rand() % count;
    if (offset == lastOffset) offset = (offset + 1) % count;
    lastOffset = offset;
    return firstCue + offset;
}

}  // namespace

int PickRandomWowCue() {
    return PickRandomCue(CueWowMessage1, 5, LastWowOffset);
}

int PickRandomSelectCue() {
    return PickRandomCue(CueTileSelect1, 2, LastSelectOffset);
}

int PickRandomMatchCue() {
    return PickRandomCue(CueTilesMatch1, 2, LastMatchOffset);
}

void ResetRandomCues() {
    LastWowOffset = 0;
    LastSelectOffset = 0;
    LastMatchOffset = 0;
}
