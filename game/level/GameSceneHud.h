#pragma once
// Level scene: what the heads-up display shows, apart from where it draws it.

#include <string>
#include <vector>

// One item of the Collect goal: its icon control and how many are still to cut (0 or less: done).
struct GoalItem {
    std::string icon;
    int remaining = 0;
};

// Chips by colour, then bonuses; lightnings and fireballs as one item each unless the level
// counts their kinds apart (fireball kinds 6 and 7 never show by themselves).
std::vector<GoalItem> CollectGoalItems();
// The time bar's control: red from 5 s left, yellow from 15 s.
const char* TimeBarName(float secondsLeft);
// Rounded to the nearest second, never below 0.
std::u16string TimeLeftText(float secondsLeft);
// The star bar's fill 0..1: the score, and in goal levels at least the goal's share of the first mark.
float StarBarFill();
// The highest layer count that had cells at level start (0 when none): the TileLayers icons.
int TileLayerIconCount();
// DETONATE's price only while a bonus is on the field, ADD_FIREBALL's not in the tutorial's last stage.
bool ActionPriceShown(int action);
