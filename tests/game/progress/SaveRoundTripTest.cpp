// Damaged save files whose values the writer cannot put back as read: what is held after the read
// is what the file gets, so the next start reads the same values again.
#include "tests/game/progress/ProgressFixture.h"

namespace {

class SaveRoundTripTest : public ProgressTest {
protected:
    // Forgets everything in memory and reads the save folder again.
    template <class Load>
    void Reload(Load load) {
        // The order matters: the rescan finds the file written behind the file system's back, and
        // the reset must precede the load or it would wipe what was read.
        Rescan();
        ResetState();
        load();
    }
};

TEST_F(SaveRoundTripTest, SessionNamesAndTimesAreHeldAsTheyWillBeWritten) {
    // Dropping both braces leaves a space at the end, which is trimmed too, so the name becomes
    // "level01 0, 1"; the time -5 is held as 0.
    WriteSave("sessions.txt", "<SessionStat>\n{\nTimeOfDay=-5\nLevelName=level01{ 0, 1 }\nScore=7\n}\n");
    Reload(LoadStatistics);
    ASSERT_EQ(StatisticsInstance.Sessions.size(), 1u);
    EXPECT_EQ(StatisticsInstance.Sessions[0].LevelName, "level01 0, 1");
    EXPECT_EQ(StatisticsInstance.Sessions[0].TimeOfDay.seconds, 0);

    ASSERT_TRUE(StatisticsInstance.SaveSessions("sessions.txt"));
    Reload(LoadStatistics);
    ASSERT_EQ(StatisticsInstance.Sessions.size(), 1u);
    EXPECT_EQ(StatisticsInstance.Sessions[0].LevelName, "level01 0, 1");
    EXPECT_EQ(StatisticsInstance.Sessions[0].TimeOfDay.seconds, 0);
    EXPECT_EQ(StatisticsInstance.Sessions[0].Score, 7);
}

TEST_F(SaveRoundTripTest, SettingsTimersBefore1970AndBracedPackNamesReadAsWritten) {
    WriteSave("settings.txt",
              "<LevelPackProgress>\n{\nName = level01{x}\nProgress = { 2, 1 }\n}\n"
              "<EnergyRefillTimer>\n{\nTime=-7\n}\n<BoosterFromFriendsRefillTimer>\n{\nTime=-1\n}\n"
              "<RemotePushTimer>\n{\nTime=-2\nId=10001\n}\n<ShowVideoTimer>\n{\nTime=-1\n}\n");
    // Run after the damaged file and again after the rewritten one, so both reads must give the
    // same values. Times of -7, -1 and -2 are held as 0, and the booster and push entries stay in
    // their lists.
    auto check = [] {
        ASSERT_EQ(SettingsInstance.Progress.size(), 1u);
        EXPECT_EQ(SettingsInstance.Progress[0]->Name, "level01x");
        EXPECT_EQ(SettingsInstance.Progress[0]->Progress, (std::vector<int>{2, 1}));
        EXPECT_EQ(EnergyRefillTimerInstance.start.seconds, 0);
        ASSERT_EQ(BoosterFromFriendsTimers.size(), 1u);
        EXPECT_EQ(BoosterFromFriendsTimers[0].start.seconds, 0);
        ASSERT_EQ(RemotePushTimers.size(), 1u);
        EXPECT_EQ(RemotePushTimers[0].start.seconds, 0);
        EXPECT_EQ(GetSettingsAdEntries().VideoTimer.start.seconds, 0);
    };
    Reload(LoadSettings);
    check();
    ASSERT_TRUE(SaveSettings());
    Reload(LoadSettings);
    check();
}

TEST_F(SaveRoundTripTest, ScoresWhoseKeysRunTogetherKeepTheirOrder) {
    // "2M" + "apCols" and "2" + "MapCols" make the same sort key.
    WriteSave("scores.txt", "Scores={ 2M, apCols, 5, 2, MapCols, 6 }\n");
    // Ids alone show the order, as the two records share the key "2MapCols".
    auto order = [] {
        std::vector<std::string> ids;
        for (const ScoreRecord& record : Scores::Records) ids.push_back(record.PlayerId);
        return ids;
    };
    Reload(LoadScores);
    const std::vector<std::string> first = order();
    // A tie keeps the file's order; sorting by path alone would put "2" ahead of "2M" and swap the
    // two.
    ASSERT_EQ(first, (std::vector<std::string>{"apCols", "MapCols"}));
    ASSERT_TRUE(SaveScores());
    Reload(LoadScores);
    EXPECT_EQ(order(), first);
    // Each lookup must compare path and player separately, since the joined key fits both records.
    EXPECT_EQ(Scores::Best("apCols", "2M"), 5);
    EXPECT_EQ(Scores::Best("MapCols", "2"), 6);
}

}  // namespace
