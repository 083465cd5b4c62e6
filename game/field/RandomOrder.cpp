#include "game/field/RandomOrder.h"

#include <utility>

#include "engine/core/Random.h"

void RandomShuffle(std::vector<int>& list) {
    for (size_t i = 1; i < list.size(); ++i) std::swap(list[i], list[Rand() % (i + 1)]);
}

void RandomShuffle(std::vector<CellPos>& list) {
    for (size_t i = 1; i < list.size(); ++i) std::swap(list[i], list[Rand() % (i + 1)]);
}
