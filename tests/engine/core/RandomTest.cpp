#include "engine/core/Random.h"

#include <gtest/gtest.h>

// The first draws of the classic 15-bit generator from its start value of 1.
TEST(Random, FirstDrawsFromStartValue) {
    SetRandState(1);
    const int expected[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358};
    for (int value : expected) EXPECT_EQ(Rand(), value);
}

TEST(Random, StateRoundTrip) {
    SetRandState(12345);
    Rand();
    uint32_t saved = GetRandState();
    int next = Rand();
    SetRandState(saved);
    EXPECT_EQ(Rand(), next);
}
