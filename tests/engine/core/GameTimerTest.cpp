/*
 * Checks how timers load, save and tick against a clock that the tests control. SetUp installs
 * FixedClock, which hands out fixedTime, so a test sets fixedTime first and then calls SetNow,
 * Tick or Load. A start of 0 means the timer is stopped and stays 0, while a start later than the
 * clock is pulled back to the current time on both loading and ticking. Only whole seconds reach
 * the saved text.
 */
#include "engine/core/GameTimer.h"

#include "engine/core/Clock.h"
#include "engine/core/DescFile.h"
#include "engine/core/DescWriter.h"

#include <gtest/gtest.h>

namespace {

// Kept outside the fixture because FixedClock is a plain function without access to fixture
// members.
WallTime fixedTime;
WallTime FixedClock() {
    return fixedTime;
}

class GameTimerTest : public testing::Test {
protected:
    // Later than every start the tests load, so none of them counts as lying after now.
    void SetUp() override {
        fixedTime = {10000000000, 0};
        SetWallClockSource(FixedClock);
    }
    // Takes FixedClock out again so that later tests in the same program do not run on fixedTime.
    void TearDown() override { SetWallClockSource(nullptr); }
};

TEST_F(GameTimerTest, SetNowTruncatesToMilliseconds) {
    fixedTime = {1700000000, 123456};
    UnixTime a, b;
    a.SetNow();
    // Both values must be cut to 123000; rounding would turn 123999 into 124000.
    fixedTime.microseconds = 123999;
    b.SetNow();
    EXPECT_EQ(a.seconds, 1700000000);
    EXPECT_EQ(a.microseconds, 123000);
    EXPECT_EQ(a.seconds, b.seconds);
    EXPECT_EQ(a.microseconds, b.microseconds);
}

TEST_F(GameTimerTest, TickReadsTheClock) {
    fixedTime = {5000000000, 0};
    GameTimer timer;
    timer.Tick();
    EXPECT_EQ(timer.now.seconds, 5000000000);
    // Ticking updates now but does not start a stopped timer.
    EXPECT_EQ(timer.start.seconds, 0);
}

TEST_F(GameTimerTest, LoadCases) {
    // A missing, empty, non-numeric or negative time loads as 0, that is, stopped. 4294967296 is
    // 2^32 and would become 0 too if it were cut to 32 bits.
    const std::pair<const char*, int64_t> cases[] = {
        {"", 0},           {"Time=\n", 0},
        {"Time=abc\n", 0}, {"Time=1700000000\n", 1700000000},
        {"Other=5\n", 0},  {"Time=4294967296\n", 4294967296},
        {"Time=-5\n", 0},
    };
    for (const auto& c : cases) {
        GameTimer timer;
        // Values other than 0 beforehand show that Load overwrites start, microseconds included,
        // and leaves now alone.
        timer.start.seconds = 77;
        timer.start.microseconds = 5;
        timer.now.seconds = 9;
        timer.Load(DescFile(c.first));
        EXPECT_EQ(timer.start.seconds, c.second) << c.first;
        EXPECT_EQ(timer.start.microseconds, 0);
        EXPECT_EQ(timer.now.seconds, 9);
    }
}

TEST_F(GameTimerTest, SecondsBeyond32BitsRoundTrip) {
    for (int64_t seconds :
         {int64_t(0), int64_t(1700000000), int64_t(2147483648), int64_t(4294967296), int64_t(9000000000)}) {
        GameTimer timer;
        timer.start.seconds = seconds;
        // The fraction is there to be lost: Save writes only seconds, so the timer comes back with
        // 0 microseconds.
        timer.start.microseconds = 456000;
        DescWriter writer;
        timer.Save(writer);
        EXPECT_EQ(writer.GetText(), "Time=" + std::to_string(seconds) + "\n");
        GameTimer back;
        back.Load(DescFile(writer.GetText()));
        EXPECT_EQ(back.start.seconds, seconds);
        EXPECT_EQ(back.start.microseconds, 0);
    }
}

TEST_F(GameTimerTest, TimerAndIdInsideOwnersBlock) {
    GameTimerAndId timer;
    timer.start.seconds = 3000000000;
    timer.Id = "100023";
    DescWriter root, block;
    // Save writes only its keys, so the owner opens and closes the block around it.
    DescWriter::BeginBlock(root, block, "<RemotePushTimer>");
    timer.Save(block);
    DescWriter::EndBlock(root, block);
    EXPECT_EQ(root.GetText(), "<RemotePushTimer>\n{\n   Time=3000000000\n   Id=100023\n}\n");

    DescFile doc(root.GetText());
    std::string tag;
    DescFile body;
    ASSERT_TRUE(doc.NextBlock(tag, body));
    GameTimerAndId back;
    back.Load(body);
    EXPECT_EQ(back.start.seconds, 3000000000);
    EXPECT_EQ(back.Id, "100023");

    GameTimerAndId keep;
    keep.Id = "kept";
    keep.Load(DescFile("Time=5\n"));
    // A missing Id keeps the old value, unlike a missing Time, which resets start to 0.
    EXPECT_EQ(keep.Id, "kept");
}

// A clock set back or a damaged file must not stall a timer until the clock catches up.
TEST_F(GameTimerTest, AStartAfterNowCountsAsNow) {
    struct Case {
        const char* what;
        int64_t start;
        int64_t expected;
    } cases[] = {
        {"a day ahead", 1700086400, 1700000000},    {"far ahead", 99999999999, 1700000000},
        {"a second ahead", 1700000001, 1700000000}, {"now", 1700000000, 1700000000},
        {"behind", 1690000000, 1690000000},         {"stopped", 0, 0},
    };
    fixedTime = {1700000000, 0};
    for (const Case& c : cases) {
        GameTimer loaded;
        loaded.Load(DescFile("Time=" + std::to_string(c.start) + "\n"));
        EXPECT_EQ(loaded.start.seconds, c.expected) << "load " << c.what;
        // Saving after the load writes the corrected start: 1700086400 goes in, 1700000000 comes
        // out, so the file no longer holds the future time.
        DescWriter writer;
        loaded.Save(writer);
        EXPECT_EQ(writer.GetText(), "Time=" + std::to_string(c.expected) + "\n") << c.what;

        GameTimer running;
        running.start.seconds = c.start;
        running.Tick();
        EXPECT_EQ(running.start.seconds, c.expected) << "tick " << c.what;
    }
}

TEST_F(GameTimerTest, TheClockMovingBackRestartsTheTimerAtTheNewNow) {
    fixedTime = {1700000000, 0};
    GameTimer timer;
    timer.Tick();
    timer.start = timer.now;
    fixedTime.seconds -= 86400;
    // The start was 1700000000 and the clock is now a day earlier, so this Tick moves start to
    // 1699913600. Ten minutes later the timer shows 600 seconds; otherwise it would show 600 -
    // 86400, a negative time.
    timer.Tick();
    EXPECT_EQ(timer.start.seconds, 1700000000 - 86400);
    fixedTime.seconds += 600;
    timer.Tick();
    EXPECT_EQ(timer.now.seconds - timer.start.seconds, 600);
    // Without a clock reading nothing is moved.
    GameTimer unread;
    unread.start.seconds = 5;
    EXPECT_FALSE(unread.HoldStartAtNow());
    EXPECT_EQ(unread.start.seconds, 5);
}

}  // namespace
