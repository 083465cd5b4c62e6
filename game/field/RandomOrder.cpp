#include "game/field/RandomOrder.h"

#include <utility>

#include "engine/core/Random.h"

// Rand() is never negative and the lists are short: the same pick in a 32-bit division.

void RandomShuffle(std::vector<int>& list) {
    for (size_t i = 1; i < list.size(); ++i)
        std::swap(list[i], list[static_cast<unsigned>(Rand()) % static_cast<unsigned>(i + 1)]);
}

void RandomShuffle(std::vector<CellPos>& list) {
    for (size_t i = 1; i < list.size(); ++i)
        std::swap(list[i], list[static_cast<unsigned>(Rand()) % static_cast<unsigned>(i + 1)]);
}
