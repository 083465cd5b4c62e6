/*
 * Zeroes the play counters but keeps TimeOfDay, LevelName and Boosters.
 */
#include "game/field/SessionStat.h"

void SessionStat::ResetCounters() {
    Moves = 0;
    Time = 0;
    Score = 0;
    PctgComplete = 0;
    StarsNum = 0;
    InGameActions.clear();
    BuyExtraTime.assign(2, 0);
}
