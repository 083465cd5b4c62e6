#pragma once
// Field rules: what play records of a level, for the progression's list of sessions.

#include <string>
#include <vector>

#include "engine/core/GameTimer.h"

// The record of one played level; the level fills it during play.
struct SessionStat {
    // When the level ended; only the seconds are saved.
    UnixTime TimeOfDay;
    std::string LevelName;
    std::vector<int> Boosters;
    int Moves = 0;
    int Time = 0;
    int Score = 0;
    int PctgComplete = 0;
    int StarsNum = 0;
    std::vector<int> InGameActions;
    // [0] bought when the level failed, [1] bought during play.
    std::vector<int> BuyExtraTime = {0, 0};

    void ResetCounters();
};
