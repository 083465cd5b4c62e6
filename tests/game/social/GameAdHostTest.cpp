/*
 * Checks when the ad host shows an interstitial or a video, when its two timers restart, and that
 * its state survives saving and loading. Tests move the clock through Now(), hang fake providers
 * on the host and read the shared log to see which of them was asked to show something. Reset
 * gives every test the same start, and some tests call it again midway.
 */
#include "game/social/GameAdHost.h"

#include <climits>

#include "engine/core/DescFile.h"
#include "engine/core/DescWriter.h"
#include "tests/game/social/FakeServices.h"
#include "tests/game/social/SocialFixture.h"

namespace {

class GameAdHostTest : public SocialTest {
protected:
    void SetUp() override {
        SocialTest::SetUp();
        Reset(host);
    }
    void TearDown() override {
        // A test may have registered the address of host with the settings; dropping it here keeps
        // that pointer from outliving the fixture.
        SetSettingsAdEntries(nullptr);
        SocialTest::TearDown();
    }
    static void Reset(GameAdHost& h) {
        h.DeleteProviders();
        h.VideoTimer = GameTimer();
        h.InterstitialTimer = GameTimer();
        h.InterstitialCooldownLevels = 2;
    }
    // The host's list takes the raw pointer, so a test must not delete it, nor use it after Reset.
    FakeAdProvider* AddProvider(const std::string& name) {
        auto* provider = new FakeAdProvider(log, name);
        host.providers.push_back(provider);
        return provider;
    }

    GameAdHost host;
    std::vector<std::string> log;
};

// The timer starts at 0, so the first call counts as long overdue and sets it to the current time.
// Ten seconds later, with one level still to go, the rule fails and neither the timer nor the
// countdown changes.
TEST_F(GameAdHostTest, WithoutProvidersTheRuleStillRestartsTheTimer) {
    host.ShowInterstitial();
    EXPECT_EQ(host.InterstitialTimer.start.seconds, 1700000000);
    EXPECT_EQ(host.InterstitialCooldownLevels, 2);
    host.InterstitialCooldownLevels = 1;
    Now() += 10;
    host.ShowInterstitial();
    EXPECT_EQ(host.InterstitialTimer.start.seconds, 1700000000);
    EXPECT_EQ(host.InterstitialCooldownLevels, 1);
}

TEST_F(GameAdHostTest, InterstitialRulesTable) {
    // Either 150 seconds since the last interstitial or two level starts are enough. At 10 seconds
    // one start leaves the countdown at 1 and nothing shows, while two bring it to 0; 149 and 150
    // pin the time limit.
    const struct {
        int64_t later;
        int levelStarts;
        bool shown;
    } cases[] = {
        {10, 0, false},  {10, 1, false}, {10, 2, true},  {10, 3, true},
        {149, 0, false}, {150, 0, true}, {200, 0, true},
    };
    for (const auto& c : cases) {
        Reset(host);
        log.clear();
        AddProvider("a")->interstitialReady = true;
        Now() = 1700000000;
        // This first show only starts the timer at a known second; its log entry is cleared so
        // that the second call alone decides the result.
        host.ShowInterstitial();
        log.clear();
        for (int i = 0; i < c.levelStarts; ++i) host.LowerInterstitialCooldown();
        Now() = 1700000000 + c.later;
        host.ShowInterstitial();
        EXPECT_EQ(!log.empty(), c.shown) << c.later << " " << c.levelStarts;
        // Showing puts the countdown back to 2; a refused call keeps what the level starts left,
        // such as 2 - 1 = 1.
        EXPECT_EQ(host.InterstitialCooldownLevels, c.shown ? 2 : 2 - c.levelStarts);
    }
}

// A saved count far below zero is not decremented past the bottom of the range.
TEST_F(GameAdHostTest, TheCooldownStopsAtTheBottom) {
    host.InterstitialCooldownLevels = INT_MIN;
    host.LowerInterstitialCooldown();
    EXPECT_EQ(host.InterstitialCooldownLevels, INT_MIN);
    // A positive count stops at zero: 1 becomes 0, and the second call leaves it there.
    host.InterstitialCooldownLevels = 1;
    host.LowerInterstitialCooldown();
    host.LowerInterstitialCooldown();
    EXPECT_EQ(host.InterstitialCooldownLevels, 0);
}

// Providers are tried in the order they were added. For the interstitial "a" is not ready, so "b"
// shows and "c" is not asked; for the video only "c" is ready.
TEST_F(GameAdHostTest, TheFirstReadyProviderShows) {
    AddProvider("a");
    AddProvider("b")->interstitialReady = true;
    FakeAdProvider* c = AddProvider("c");
    c->interstitialReady = true;
    c->videoReady = true;
    host.ShowInterstitial();
    Now() += 30;
    host.ShowVideo();
    EXPECT_EQ(log, (std::vector<std::string>{"b interstitial", "c video"}));
    EXPECT_EQ(host.VideoTimer.start.seconds, 1700000030);
}

// Reset leaves the start at 0, so the time found here can only come from ShowVideo.
TEST_F(GameAdHostTest, VideoTimerRestartsEvenWithoutAVideo) {
    host.ShowVideo();
    EXPECT_EQ(host.VideoTimer.start.seconds, 1700000000);
    EXPECT_TRUE(log.empty());
}

TEST_F(GameAdHostTest, UpdateRunsProvidersAndTicksBothClocks) {
    AddProvider("a");
    host.Update(16.0f);
    EXPECT_EQ(log, std::vector<std::string>{"a update 16"});
    EXPECT_EQ(host.VideoTimer.now.seconds, 1700000000);
    EXPECT_EQ(host.InterstitialTimer.now.seconds, 1700000000);
}

TEST_F(GameAdHostTest, SettingsCarryTheTimersAndCountdown) {
    SetSettingsAdEntries(&host);
    // The two starts differ by one so that swapped timers would be noticed, and -3 shows that a
    // negative countdown is stored as it is.
    host.VideoTimer.start.seconds = 1600000001;
    host.InterstitialTimer.start.seconds = 1600000002;
    host.InterstitialCooldownLevels = -3;
    ASSERT_TRUE(SaveSettings());
    // Wiping the host between saving and loading means that matching values can only come from the
    // saved settings.
    Reset(host);
    Rescan();
    ASSERT_TRUE(LoadSettings());
    EXPECT_EQ(host.VideoTimer.start.seconds, 1600000001);
    EXPECT_EQ(host.InterstitialTimer.start.seconds, 1600000002);
    EXPECT_EQ(host.InterstitialCooldownLevels, -3);
}

TEST_F(GameAdHostTest, SettingsWithoutAdKeysKeepTheStartValues) {
    // The block name has an extra X and the countdown has no value, so neither may be applied: the
    // video timer stays at 0 instead of 5, and the countdown stays at 2.
    DescFile doc("Sound=0\n<ShowVideoTimerX>\n{\nTime=5\n}\nShowInterstitialCooldownLevels=\n");
    host.ReadSettings(doc);
    EXPECT_EQ(host.VideoTimer.start.seconds, 0);
    EXPECT_EQ(host.InterstitialTimer.start.seconds, 0);
    EXPECT_EQ(host.InterstitialCooldownLevels, 2);
}

}  // namespace
