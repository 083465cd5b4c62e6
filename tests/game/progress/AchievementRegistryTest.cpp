/*
 * Checks the path of an achievement from its reward file to the paid and saved money, together
 * with the analytics events and listener calls made on the way. A claim runs from a pending
 * achievement to the just achieved list in the settings, then through granting, reporting and
 * removal from that list. The recording sink and listener keep what they are told in order, so the
 * tests can compare whole sequences. Registry, statistics and settings are globals shared by all
 * these steps.
 */
#include "game/progress/AchievementRegistry.h"

#include <tuple>

#include "tests/game/progress/ProgressFixture.h"

namespace {

// Keeps each kind of analytics call in its own list, in order of arrival; of a text event only the
// type is kept.
struct RecordingSink : AnalyticsSink {
    int inits = 0;
    std::vector<std::tuple<int, int, int>> events;
    std::vector<std::pair<int, std::vector<int32_t>>> lists;
    std::vector<int> texts;
    void Init() override { ++inits; }
    void ListEvent(int type, const std::vector<int32_t>& values) override {
        lists.emplace_back(type, values);
    }
    void Event(int type, int32_t a, int32_t b) override { events.emplace_back(type, a, b); }
    void TextEvent(int type, const std::string&, const std::string&) override { texts.push_back(type); }
};

// The registry takes ownership of the listener, so the results go to vectors that belong to the
// test and must outlive every report.
struct RecordingListener : AchievementListener {
    std::vector<std::tuple<int, int, bool>>* progress;
    std::vector<int>* scores;
    RecordingListener(std::vector<std::tuple<int, int, bool>>* p, std::vector<int>* s)
        : progress(p), scores(s) {}
    void ShowAchievements() override {}
    void ReportProgress(int id, int percent, bool completed) override {
        progress->emplace_back(id, percent, completed);
    }
    void SubmitScore(int score) override { scores->push_back(score); }
};

class AchievementRegistryTest : public ProgressTest {
protected:
    void SetUp() override {
        ProgressTest::SetUp();
        AnalyticsSinks.push_back(&sink);
    }
    void LoadRewards(const std::string& text) {
        WriteData("ar.desc", text);
        // The file was written after the file system was set up, so the folder has to be scanned
        // again before the file can be found by name.
        Rescan();
        LoadAchievementRewards("ar.desc");
    }
    RecordingSink sink;
};

TEST_F(AchievementRegistryTest, RewardsComeFromRewardSectionsInOrder) {
    std::string text;
    // Forty-five sections run past the highest achievement id, 40, so loading also has to cope
    // with surplus ones.
    for (int i = 0; i < 45; ++i) {
        text += "<Reward>\n{\n Gold=" + std::to_string(i) + "\n Coins=" + std::to_string(i * 10) + "\n}\n";
        // A section of another name between the third and fourth rewards must not take up an
        // index: Rewards[3] still holds 3, not 999.
        if (i == 2) text += "<Other>\n{\n Gold=999\n}\n";
    }
    text += "<Reward>\n{\n Gold=\n}\n";
    LoadRewards(text);
    const AchievementReward* rewards = AchievementRegistryInstance.Rewards;
    EXPECT_EQ(rewards[2].Gold, 2);
    EXPECT_EQ(rewards[3].Gold, 3);
    EXPECT_EQ(rewards[40].Coins, 400);
}

TEST_F(AchievementRegistryTest, MissingRewardsFileGivesNothingButStillReports) {
    EXPECT_FALSE(LoadAchievementRewards("ar.desc"));
    GrantAchievementReward(3);
    ReportAchievement(3);
    EXPECT_EQ(GetMoney(ResourceKind::Gold), 0);
    // Both events come from the report. Granting a reward of nothing sends none.
    ASSERT_EQ(sink.events.size(), 2u);
    EXPECT_EQ(sink.events[0], std::make_tuple(30, 3, 0));
    EXPECT_EQ(std::get<0>(sink.events[1]), 31);
}

TEST_F(AchievementRegistryTest, GrantingPaysGoldAndCoinsAndSaves) {
    LoadRewards("<Reward>\n{\n Gold=25\n Coins=1000\n}\n");
    GrantAchievementReward(0);
    EXPECT_EQ(GetMoney(ResourceKind::Gold), 25);
    EXPECT_EQ(GetMoney(ResourceKind::Coins), 1000);
    EXPECT_EQ(StatisticsInstance.MoneyEarned[ResourceKind::Gold], 25);
    // The saved list puts Coins before Gold, and finding it here shows that granting writes the
    // settings without a separate save call.
    EXPECT_NE(ReadSave("settings.txt").find("Money={ 1000, 25,"), std::string::npos);
    std::vector<int> types;
    for (const auto& e : sink.events) types.push_back(std::get<0>(e));
    EXPECT_EQ(types, (std::vector<int>{37, 39, 38, 42}));
    // The 25 Gold count five points each, which gives 125.
    EXPECT_EQ(std::get<2>(sink.events[0]), 125);
    EXPECT_EQ(std::get<2>(sink.events[2]), 25);
}

TEST_F(AchievementRegistryTest, PointsOfAReport) {
    // Points are five per Gold plus one per 40 Coins: 25 Gold and 1000 Coins give 125 + 25 = 150.
    // Twenty Coins are half a point and still give 1.
    struct Case {
        int gold, coins, points;
    } cases[] = {{25, 0, 125}, {0, 1000, 25}, {0, 20, 1}, {1, 0, 5}, {0, 0, 0}, {25, 1000, 150}};
    for (const Case& c : cases) {
        AchievementRegistryInstance.Rewards[5] = {c.gold, c.coins};
        sink.events.clear();
        ReportAchievement(5);
        ASSERT_FALSE(sink.events.empty());
        EXPECT_EQ(sink.events[0], std::make_tuple(30, 5, c.points)) << c.gold << " " << c.coins;
    }
    sink.events.clear();
    // An id beyond the rewards is still reported, with 0 points.
    ReportAchievement(99);
    EXPECT_EQ(sink.events[0], std::make_tuple(30, 99, 0));
}

TEST_F(AchievementRegistryTest, ClaimCycleFromChainToSettings) {
    LoadRewards("<Reward>\n{\n Gold=10\n}\n");
    int counts[10] = {};
    StatisticsInstance.OnChain(8, counts);
    ASSERT_TRUE(HasPendingAchievement());
    std::vector<int> pending;
    CollectPendingAchievements(pending);
    EXPECT_EQ(pending, (std::vector<int>{0}));
    // Must come before InitAchievements, which turns pending achievements into done ones and would
    // leave nothing to collect.
    AddJustAchievedAchievements();
    InitAchievements();
    EXPECT_FALSE(HasPendingAchievement());
    EXPECT_EQ(SettingsInstance.JustAchievedAchievements, (std::vector<int>{0}));
    GrantAchievementReward(0);
    ReportAchievement(0);
    RemoveJustAchievedAchievement(0);
    EXPECT_EQ(GetMoney(ResourceKind::Gold), 10);
    EXPECT_TRUE(SettingsInstance.JustAchievedAchievements.empty());
}

TEST_F(AchievementRegistryTest, ListenersHearProgressAndTheTotalScore) {
    std::vector<std::tuple<int, int, bool>> progress;
    std::vector<int> scores;
    AddAchievementListener(std::make_unique<RecordingListener>(&progress, &scores));
    Scores::Raise(OfflinePlayerId, "level0101.lvl", 700);
    Scores::Raise(OfflinePlayerId, "level0102.lvl", 300);
    // A score of another player must stay out of the total, which is 700 + 300 = 1000.
    Scores::Raise("someone", "level0102.lvl", 5000);
    // A longest chain of 4 is half of the 8 that achievement 0 asks for, hence the 50 percent
    // below.
    StatisticsInstance.Chains[4] = 1;
    UpdateAchievements();
    // Ids 0 to 40 make 41, less the three that do not exist (27, 33 and 35).
    ASSERT_EQ(progress.size(), 38u);
    EXPECT_EQ(progress[0], std::make_tuple(0, 50, false));
    EXPECT_EQ(scores, (std::vector<int>{1000}));
}

TEST_F(AchievementRegistryTest, CheckOfNullDoesNothing) {
    CheckAchievement(nullptr);
    // Adding money normally informs the money achievement, so the money functions must also work
    // once the achievement objects are gone.
    DestroyAchievements();
    AddMoney(ResourceKind::Gold, 5);
    SpendMoney(ResourceKind::Gold, 2);
    EXPECT_EQ(GetMoney(ResourceKind::Gold), 3);
    EXPECT_FALSE(HasPendingAchievement());
}

}  // namespace
