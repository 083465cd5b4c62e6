#pragma once
// Field rules: the game's sounds by number, and the pickers that choose among like cues with the rules'
// random numbers.

#include "game/RequiredAssets.h"

// The game's sounds by number: each cue is an index into SoundFileNames.
enum SoundCue {
    CueMusicMenu = 0,
    CueMusicGameplay1 = 1,
    CueMusicGameplay2 = 2,
    CueClick = 3,
    CueTileSelect1 = 4,
    CueTileSelect2 = 5,
    CueTileSelect3 = 6,
    CueApplyBonus1 = 7,  // 7 to 14: one per bonus type 1 to 8
    CueApplyBonus8 = 14,
    CueSilent = 15,  // no file: plays nothing
    CueObstacleHit = 16,
    CueShowTutorial = 17,
    CueWowMessage1 = 18,  // 18 to 22
    CueWowMessage5 = 22,
    CueBonusFull = 23,
    CueBonusFly = 24,
    CueBonusField = 25,
    CueStarAchievedField = 26,
    CueStarAchievedInt1 = 27,  // 27 to 29: stars 1 to 3
    CueStarAchievedInt3 = 29,
    CueIngameBuy = 30,
    CueGetAchievement1 = 31,  // 31 to 34
    CueGetAchievement4 = 34,
    CueFireworks1 = 35,  // 35 to 38
    CueFireworks4 = 38,
    CueTilesMatch1 = 39,
    CueTilesMatch2 = 40,
    CueTilesMatch3 = 41,
    CueTilesAdd = 42,
    CueShuffleField = 43,
    CueLevelStart = 44,
    CueLevelComplete = 45,
    CueLevelFailed = 46,
    CueLevelGoal = 47,
    CueSceneLevelComplete = 48,
    CueSceneLevelFailed = 49,
    CueSceneOutscore = 50,
    CueSceneOutscoreShine = 51,
    CueSceneAchievements = 52,
    CueSceneOutOfMoves = 53,
};

constexpr int SoundCueCount = 54;

// The one list that validate checks the data against; its length must match the cues.
inline const char* const (&SoundFileNames)[SoundCueCount] = RequiredSoundFiles;

// Each picks one of its like cues with Rand(), never the one it picked last; the rules play the
// pick through their hooks (PlaySoundCueNumber), so a run without a screen draws the same numbers.
int PickRandomWowCue();     // 18 to 22
int PickRandomSelectCue();  // 4 and 5, in turn
int PickRandomMatchCue();   // 39 and 40, in turn
// The pickers' start state, for tests.
void ResetRandomCues();
