#pragma once
// Field rules: the shuffle that the rules draw from the game's one random generator.

#include <vector>

#include "game/field/FieldCell.h"

// Every order equally likely, from the shared generator: for i = 1 .. n-1 the element at i swaps with
// the one at Rand() % (i + 1).
void RandomShuffle(std::vector<int>& list);
void RandomShuffle(std::vector<CellPos>& list);
