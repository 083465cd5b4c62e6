/*
 * Moves the fixture's fake clock to check how long a push cooldown timer lives and which ids may
 * start one. Adding takes the caller's list of ids, drops those whose timer still runs and returns
 * how many were started, while expiring removes finished timers and tells whether there were any.
 * RemotePushTimers is shared global state that is also kept in settings.txt, so some tests clear
 * it and load it back from the file.
 */
#include "game/social/OutscoreScene.h"

#include "tests/game/social/SocialFixture.h"

namespace {

using RemotePushTest = SocialTest;

std::vector<std::string> TimerIds() {
    std::vector<std::string> ids;
    for (const auto& t : RemotePushTimers) ids.push_back(t.Id);
    return ids;
}

TEST_F(RemotePushTest, HalfAnHourCooldownLives1800Seconds) {
    Gameplay.RemotePushCooldown = 0.5f;
    std::vector<std::string> ids = {"a"};
    EXPECT_EQ(AddRemotePushTimers(ids), 1);
    // Half an hour is 0.5 * 3600 = 1800 seconds: the timer is still there at 1799 and gone at
    // exactly 1800.
    Now() += 1799;
    EXPECT_FALSE(ExpireRemotePushTimers());
    EXPECT_TRUE(HasRemotePushTimer("a"));
    Now() += 1;
    EXPECT_TRUE(ExpireRemotePushTimers());
    EXPECT_FALSE(HasRemotePushTimer("a"));
}

TEST_F(RemotePushTest, RunningTimersDropTheirIdsAndExpiredOnesStartAgain) {
    Gameplay.RemotePushCooldown = 1.0f;
    std::vector<std::string> first = {"a", "b"};
    EXPECT_EQ(AddRemotePushTimers(first), 2);
    Now() += 1800;
    // Halfway through the hour a still runs and is dropped, and the repeated c counts once, so one
    // timer starts.
    std::vector<std::string> second = {"c", "a", "c"};
    EXPECT_EQ(AddRemotePushTimers(second), 1);
    EXPECT_EQ(second, std::vector<std::string>{"c"});
    EXPECT_EQ(TimerIds(), (std::vector<std::string>{"a", "b", "c"}));
    // a and b are now 3600 seconds old and start again behind c, in the caller's order. Index 1 is
    // therefore b, with start 1700000000 + 3600.
    Now() += 1800;
    std::vector<std::string> third = {"b", "a", "c"};
    EXPECT_EQ(AddRemotePushTimers(third), 2);
    EXPECT_EQ(third, (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(TimerIds(), (std::vector<std::string>{"c", "b", "a"}));
    EXPECT_EQ(RemotePushTimers[1].start.seconds, 1700003600);
}

TEST_F(RemotePushTest, SettingsAreWrittenOnlyWhenSomethingChanged) {
    std::vector<std::string> none;
    EXPECT_EQ(AddRemotePushTimers(none), 0);
    EXPECT_EQ(FileSystemInstance.Find("settings.txt"), nullptr);
    std::vector<std::string> ids = {"f1"};
    AddRemotePushTimers(ids);
    ASSERT_NE(FileSystemInstance.Find("settings.txt"), nullptr);
    // Emptying the list first means that f1 can only come back from the file.
    RemotePushTimers.clear();
    Rescan();
    LoadSettings();
    EXPECT_EQ(TimerIds(), std::vector<std::string>{"f1"});
    FreeRemotePushTimers();
    EXPECT_TRUE(RemotePushTimers.empty());
}

TEST_F(RemotePushTest, ATimerStartingAfterNowCountsAsNow) {
    Gameplay.RemotePushCooldown = 1.0f;
    struct Case {
        const char* what;
        int64_t start;  // 0: started now, then the clock moves back a day
    } cases[] = {{"a day ahead", 1700000000 + 86400}, {"far ahead", 99999999999}, {"clock back", 0}};
    for (const Case& c : cases) {
        Now() = 1700000000;
        RemotePushTimers.clear();
        GameTimerAndId timer;
        timer.Id = "f1";
        timer.start.seconds = c.start ? c.start : Now();
        RemotePushTimers.push_back(timer);
        if (!c.start) Now() -= 86400;
        std::vector<std::string> ids = {"f1"};
        EXPECT_EQ(AddRemotePushTimers(ids), 0) << c.what;
        ASSERT_EQ(RemotePushTimers.size(), 1u);
        // The start is pulled back to now. Left a day ahead, the timer would last 25 hours instead
        // of one.
        EXPECT_EQ(RemotePushTimers[0].start.seconds, Now()) << c.what;
        RemotePushTimers.clear();
        Rescan();
        LoadSettings();
        // The timer is in the file although no timer was added, so a corrected start is saved too.
        ASSERT_EQ(RemotePushTimers.size(), 1u) << c.what;
        EXPECT_EQ(RemotePushTimers[0].start.seconds, Now()) << c.what;
        Now() += 3600;
        EXPECT_TRUE(ExpireRemotePushTimers()) << c.what;
    }
}

}  // namespace
