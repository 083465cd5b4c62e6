#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Random.h"
#include "game/field/RandomOrder.h"

namespace {

// The order a shuffle must give: for i = 1 .. n-1, the element at i swaps with Rand() % (i + 1).
std::vector<int> ShuffledByDivision(int length, uint32_t seed) {
    SetRandState(seed);
    std::vector<int> list;
    for (int i = 0; i < length; ++i) list.push_back(i);
    for (size_t i = 1; i < list.size(); ++i)
        std::swap(list[i], list[static_cast<unsigned>(Rand()) % static_cast<unsigned>(i + 1)]);
    return list;
}

// Lists short and long (past the lengths picked without a division), several seeds: the same
// orders and the same draws taken.
TEST(RandomOrder, ShufflesPickAsTheDivisionDoes) {
    const int lengths[] = {0, 1, 2, 3, 7, 8, 31, 63, 64, 65, 66, 100, 300};
    const uint32_t seeds[] = {1, 5, 12345, 0xdeadbeef, 0xffffffff};
    for (int length : lengths) {
        for (uint32_t seed : seeds) {
            std::vector<int> expected = ShuffledByDivision(length, seed);
            uint32_t after = GetRandState();
            SetRandState(seed);
            std::vector<int> list;
            for (int i = 0; i < length; ++i) list.push_back(i);
            RandomShuffle(list);
            EXPECT_EQ(list, expected) << length << " from " << seed;
            EXPECT_EQ(GetRandState(), after);
            SetRandState(seed);
            std::vector<CellPos> cells;
            for (int i = 0; i < length; ++i) cells.emplace_back(i / 8, i % 8);
            RandomShuffle(cells);
            for (int i = 0; i < length; ++i)
                EXPECT_EQ(cells[i], CellPos(expected[i] / 8, expected[i] % 8)) << length << " from " << seed;
        }
    }
}

// Every length the quick pick covers and a few past it, from many states: some 700,000 picks.
TEST(RandomOrder, EveryShortLengthPicksTheRemainder) {
    for (int n = 2; n <= 70; ++n) {
        for (uint32_t seed = 0; seed < 300; ++seed) {
            uint32_t state = seed * 2654435761u;
            std::vector<int> expected = ShuffledByDivision(n, state);
            SetRandState(state);
            std::vector<int> list;
            for (int i = 0; i < n; ++i) list.push_back(i);
            RandomShuffle(list);
            ASSERT_EQ(list, expected) << n << " from " << state;
        }
    }
}

}  // namespace
