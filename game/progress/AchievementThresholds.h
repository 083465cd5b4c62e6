#pragma once
// The thresholds of the achievements that content must make reachable: the achievement kinds and
// `datatool validate` read the same numbers, so the two cannot drift apart.

// Levels with at least one, at least two and three stars (ids 21 to 23), and stars in all (24, 25).
constexpr int StarLevelsOneThreshold = 54;
constexpr int StarLevelsTwoThreshold = 50;
constexpr int StarLevelsThreeThreshold = 25;
constexpr int StarsFirstThreshold = 100;
constexpr int StarsSecondThreshold = 200;

// By in-game action 0 to 5: uses in all (ids 26 + action) and most uses in one level (32 + action);
// 0 where no achievement exists.
constexpr int ActionTotalThresholds[6] = {100, 0, 10, 5, 50, 75};
constexpr int ActionPerLevelThresholds[6] = {5, 0, 3, 0, 5, 3};

// The friends' booster used (id 38), boosters used in all (39), levels started with four boosters (40).
constexpr int FriendsBoosterThreshold = 15;
constexpr int BoostersThreshold = 60;
constexpr int FourBoosterLevelsThreshold = 1;
