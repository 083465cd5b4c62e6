#pragma once
#include <string>
#include <vector>

// The record of one played level; the level fills it during play.
struct SessionStat {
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
