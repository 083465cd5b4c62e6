/*
 * Checks which local notifications the game schedules or cancels, with what text and for what
 * time, through a fake service placed in the global slot. Tests set the energy amount, the refill
 * timer or the booster timers, call the scheduling functions and compare the recorded keys and
 * fire times, where a fire time is the test clock plus a delay in seconds. The outscore message is
 * checked directly from its return value.
 */
#include "game/social/GameNotifications.h"

#include "engine/services/Services.h"
#include "tests/game/social/FakeServices.h"
#include "tests/game/social/SocialFixture.h"

namespace {

class GameNotificationsTest : public SocialTest {
protected:
    void SetUp() override {
        SocialTest::SetUp();
        // The refill timer and the booster list are globals, so values from an earlier test would
        // otherwise change which notifications are scheduled.
        EnergyRefillTimerInstance = EnergyRefillTimer();
        BoosterFromFriendsTimers.clear();
        ActiveNotificationService = &service;
    }
    void TearDown() override {
        ActiveNotificationService = nullptr;
        SocialTest::TearDown();
    }
    // Keys come back in scheduling order, so comparing the result checks order as well as content.
    std::vector<std::string> Keys() const {
        std::vector<std::string> keys;
        for (const auto& s : service.scheduled) keys.push_back(s.key);
        return keys;
    }

    FakeNotificationService service;
};

TEST_F(GameNotificationsTest, ScheduleSendsTextsAndFireTime) {
    SetString("notification_ping1", u"Come back \u2665");
    SetString("notification_action", u"Play");
    GameNotifications::Schedule(NotificationType::Ping1, 86400);
    // 5 and -1 lie outside the notification types and must be dropped without reaching the
    // service, which leaves one entry.
    GameNotifications::Schedule(5, 10);
    GameNotifications::Schedule(-1, 10);
    ASSERT_EQ(service.scheduled.size(), 1u);
    const auto& s = service.scheduled[0];
    EXPECT_EQ(s.key, "ping1");
    EXPECT_EQ(s.text, "Come back \xE2\x99\xA5");
    EXPECT_EQ(s.action, "Play");
    EXPECT_EQ(s.extra, "");
    EXPECT_EQ(s.number, 0);
    EXPECT_EQ(s.fireTime, 1700000000 + 86400);
}

// Two units are missing, which is 2 * 1800 = 3600 seconds, and 1200 seconds of the running period
// have already passed, so 2400 remain.
TEST_F(GameNotificationsTest, EnergyDelayCountsTheRunningRefill) {
    Gameplay.EnergyMaxValue = 5;
    Gameplay.EnergyRefillTime = 1800;
    SettingsInstance.Money[ResourceKind::Energy] = 3;
    EnergyRefillTimerInstance.start.seconds = 1700000000 - 1200;
    EnergyRefillTimerInstance.now.seconds = 1700000000;
    EXPECT_EQ(GameNotifications::EnergyFullDelay(), 2400);
    GameNotifications::ScheduleEnergyFull();
    ASSERT_EQ(service.scheduled.size(), 1u);
    EXPECT_EQ(service.scheduled[0].key, "energyfull");
    EXPECT_EQ(service.scheduled[0].fireTime, 1700000000 + 2400);
}

// A start after the clock counts as now: one period for the running unit, not a day more.
TEST_F(GameNotificationsTest, EnergyDelayOfATimerStartingAfterNow) {
    Gameplay.EnergyMaxValue = 5;
    Gameplay.EnergyRefillTime = 1800;
    SettingsInstance.Money[ResourceKind::Energy] = 3;
    // The last start equals the clock and gives the plain result of 2 * 1800 = 3600; the two later
    // starts must give the same instead of adding their distance to it.
    const int64_t starts[] = {1700000000 + 86400, 99999999999, 1700000000};
    for (int64_t start : starts) {
        EnergyRefillTimerInstance.start.seconds = start;
        EnergyRefillTimerInstance.now.seconds = 1700000000;
        EXPECT_EQ(GameNotifications::EnergyFullDelay(), 3600) << start;
    }
}

// With energy at its maximum nothing is left to refill, so no energy notification is due even
// though the refill timer began ten seconds ago.
TEST_F(GameNotificationsTest, FullEnergyAndNoBoosterTimerScheduleOnlyTheReminders) {
    SettingsInstance.Money[ResourceKind::Energy] = Gameplay.EnergyMaxValue;
    EnergyRefillTimerInstance.start.seconds = 1700000000 - 10;
    EnergyRefillTimerInstance.now.seconds = 1700000000;
    GameNotifications::ScheduleAll(true);
    EXPECT_EQ(Keys(), (std::vector<std::string>{"ping1", "ping2"}));
    EXPECT_EQ(service.scheduled[1].fireTime, 1700000000 + 172800);
    // The fake's handler begins as null, so this also shows that ScheduleAll registers the
    // callback.
    EXPECT_EQ(service.handler, &GameNotifications::OnLocalNotification);
}

TEST_F(GameNotificationsTest, ScheduleAllOnIncludesBoosterAndEnergy) {
    SettingsInstance.Money[ResourceKind::Energy] = 0;
    GameTimer booster;
    // A booster timer that has only just started is still running, which is what brings
    // "boosterfull" into the list.
    booster.start.seconds = 1700000000;
    booster.now.seconds = 1700000000;
    BoosterFromFriendsTimers.push_back(booster);
    GameNotifications::ScheduleAll(true);
    EXPECT_EQ(Keys(), (std::vector<std::string>{"ping1", "ping2", "boosterfull", "energyfull"}));
}

TEST_F(GameNotificationsTest, ScheduleAllOffCancelsEveryKey) {
    GameNotifications::ScheduleAll(false);
    EXPECT_TRUE(service.scheduled.empty());
    // Cancelling also covers "outscored", a key that switching everything on does not schedule in
    // the tests above.
    EXPECT_EQ(service.cancelled,
              (std::vector<std::string>{"energyfull", "boosterfull", "ping1", "ping2", "outscored"}));
}

TEST_F(GameNotificationsTest, NothingReachesAMissingService) {
    // The fake still exists but is out of the slot, so these calls must cope with a null service
    // and leave its lists empty.
    ActiveNotificationService = nullptr;
    GameNotifications::ScheduleAll(true);
    GameNotifications::ScheduleAll(false);
    GameNotifications::ScheduleReminders();
    EXPECT_TRUE(service.scheduled.empty() && service.cancelled.empty());
}

// Only the first %s and the first %i are filled in; later ones stay as text, and a text lacking
// one or both is still accepted. "Level %i: %s %s %i" with level 12 gives "Level 12: Kim %s %i".
TEST_F(GameNotificationsTest, OutscoreTextReplacesTheFirstOfEach) {
    SetString("player", u"Kim");
    const struct {
        std::u16string text;
        std::string expected;
    } cases[] = {
        {u"%s passed friends on level %i!", "Kim passed friends on level 12!"},
        {u"Level %i: %s %s %i", "Level 12: Kim %s %i"},
        {u"No places", "No places"},
        {u"Only %i", "Only 12"},
    };
    for (const auto& c : cases) {
        SetString("notification_outscore", c.text);
        const OutscoreMessage message = GameNotifications::MakeOutscoreText(12);
        EXPECT_EQ(message.Key, "outscored");
        EXPECT_EQ(message.Text, c.expected);
    }
    LoadPlayers();
    // The loaded player's first name now replaces the "player" text. It contains %i itself, which
    // must survive untouched: the level 3 belongs in the template's own %i, not in the inserted
    // name.
    UserPlayer->FirstName = u"%i\u00e9";
    SetString("notification_outscore", u"%s on %i");
    EXPECT_EQ(GameNotifications::MakeOutscoreText(3).Text, "%i\xC3\xA9 on 3");
}

}  // namespace
