/*
 * Feeds swap times in milliseconds to the log and reads back the pending line, which holds gaps
 * and not times, so a first swap alone leaves it empty.
 */
#include "engine/platform/FrameLog.h"

#include <gtest/gtest.h>

namespace {

TEST(FrameLogTest, GathersTheTimesBetweenSwapsInTenthsOfAMillisecond) {
    FrameLog log;
    EXPECT_EQ(log.PendingLine(), "");
    log.AddSwap(100.0, "map");
    EXPECT_EQ(log.PendingLine(), "");
    log.AddSwap(116.7, "map");
    log.AddSwap(133.3, "map");
    // 150.04 - 133.3 is 16.74 ms, which is rounded to 167 tenths.
    log.AddSwap(150.04, "map");
    EXPECT_EQ(log.PendingLine(), "Frame times: map 167 166 167");
}

TEST(FrameLogTest, AnotherSceneOrANewSecondStartsANewLine) {
    FrameLog log;
    log.AddSwap(0.0, "");
    log.AddSwap(10.0, "");
    EXPECT_EQ(log.PendingLine(), "Frame times: none 100");
    // The 15 ms gap that ends here is counted for the new scene, as 150.
    log.AddSwap(25.0, "gamescene");
    EXPECT_EQ(log.PendingLine(), "Frame times: gamescene 150");
    log.AddSwap(1030.0, "gamescene");
    EXPECT_EQ(log.PendingLine(), "Frame times: gamescene 10050");
}

}  // namespace
