#include "engine/platform/FramePacer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr double Period = 1000.0 / 60.0;

struct PacingCase {
    const char* name;
    bool swapMayWait;
    // How long each frame's own work takes, swap included, in milliseconds.
    double workMs;
    int frames;
    // Expected: the loop sleeps by the end, and the mean frame interval over the last 30 frames.
    bool sleeping;
    double meanIntervalMs;
};

// Frames whose swap returns at once are held to the display's rate; a swap that waits for the
// display (work of a whole refresh) is left to set the pace; a slow scene is never slowed more.
const PacingCase PacingCases[] = {
    {"swap interval refused, light scene", false, 2.0, 120, true, Period},
    {"swap interval taken but the swap does not wait", true, 2.0, 120, true, Period},
    {"swap waits for the display", true, Period, 120, false, Period},
    {"scene slower than the display", false, 25.0, 120, true, 25.0},
    {"a little under a refresh", false, 15.0, 120, true, Period},
};

class FramePacerTest : public testing::TestWithParam<PacingCase> {};

TEST_P(FramePacerTest, HoldsTheDisplayRate) {
    const PacingCase& c = GetParam();
    FramePacer pacer;
    pacer.Start(Period, c.swapMayWait);
    double now = 1000.0;
    std::vector<double> frameStarts;
    for (int i = 0; i < c.frames; ++i) {
        frameStarts.push_back(now);
        now += c.workMs;
        double due = pacer.NextFrameAt(now);
        if (due > now) now = due;
    }
    EXPECT_EQ(pacer.IsSleeping(), c.sleeping) << c.name;
    double span = frameStarts.back() - frameStarts[frameStarts.size() - 31];
    EXPECT_NEAR(span / 30.0, c.meanIntervalMs, 0.01) << c.name;
}

INSTANTIATE_TEST_SUITE_P(FramePacer, FramePacerTest, testing::ValuesIn(PacingCases));

TEST(FramePacerTest, ALateWakeUpIsNotCarriedIntoTheNextFrame) {
    FramePacer pacer;
    pacer.Start(Period, false);
    double due = pacer.NextFrameAt(0.0);
    EXPECT_DOUBLE_EQ(due, Period);
    // Woken 3 ms late: the next frame is still due a whole period after the first due time.
    double now = due + 3.0 + 1.0;
    EXPECT_DOUBLE_EQ(pacer.NextFrameAt(now), 2.0 * Period);
}

TEST(FramePacerTest, AfterAStallThePaceStartsAgainFromNow) {
    FramePacer pacer;
    pacer.Start(Period, false);
    pacer.NextFrameAt(0.0);
    // Five seconds inactive: no run of hurried frames afterwards.
    EXPECT_DOUBLE_EQ(pacer.NextFrameAt(5000.0), 5000.0);
    EXPECT_DOUBLE_EQ(pacer.NextFrameAt(5001.0), 5000.0 + Period);
}

TEST(FramePacerTest, StoppedOrNeverStartedItNeverSleeps) {
    FramePacer pacer;
    EXPECT_DOUBLE_EQ(pacer.NextFrameAt(10.0), 10.0);
    pacer.Start(Period, false);
    pacer.Stop();
    EXPECT_DOUBLE_EQ(pacer.NextFrameAt(20.0), 20.0);
    EXPECT_FALSE(pacer.IsEnabled());
}

TEST(FramePacerTest, RefreshPeriodFallsBackToSixtyHertz) {
    const struct {
        int hz;
        double ms;
    } cases[] = {{60, 1000.0 / 60}, {144, 1000.0 / 144}, {0, 1000.0 / 60}, {-5, 1000.0 / 60}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(RefreshPeriodMs(c.hz), c.ms) << c.hz;
}

}  // namespace
