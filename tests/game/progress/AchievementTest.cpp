/*
 * Checks when achievements move from NotReached to Pending and on to Done. The tests change the
 * global statistics either through their hooks, which can make an achievement pending at once, or
 * by writing counters directly, which shows only after each kind's Update. InitAchievements judges
 * the counters as they stand and marks whatever is already met as Done, so it matters whether a
 * counter is set before or after that call. Descriptors are the view through which most tests read
 * the states.
 */
#include "game/progress/Achievement.h"

#include <algorithm>
#include <set>

#include "game/field/InGameAction.h"
#include "tests/game/progress/ProgressFixture.h"

namespace {

class AchievementTest : public ProgressTest {
protected:
    Statistics& s = StatisticsInstance;
    Achievement& Kind(int index) { return *AchievementRegistryInstance.Achievements[index]; }
    // Describes all achievements anew on each call, so it sees the current state. An id that is
    // not described, such as 27, gives -1.
    int StateOf(int id) {
        std::vector<AchievementDescriptor> all;
        DescribeAllAchievements(all);
        for (const AchievementDescriptor& d : all)
            if (d.Id == id) return d.State;
        return -1;
    }
    // Reports a chain with no bonus chips in it, so only its length can move an achievement.
    void Chain(int length) {
        int counts[10] = {};
        s.OnChain(length, counts);
    }
};

TEST_F(AchievementTest, NothingIsReachedFromZeroCounters) {
    InitAchievements();
    std::vector<AchievementDescriptor> all;
    DescribeAllAchievements(all);
    for (const AchievementDescriptor& d : all) EXPECT_EQ(d.State, AchievementState::NotReached) << d.Id;
    EXPECT_EQ(all[0].Value, 0);
    EXPECT_FALSE(HasPendingAchievement());
}

TEST_F(AchievementTest, DescriptorsComeInTheirOrderWithoutTheMissingIds) {
    std::vector<AchievementDescriptor> all;
    DescribeAllAchievements(all);
    std::vector<int> ids;
    for (const AchievementDescriptor& d : all) ids.push_back(d.Id);
    // The list is not sorted by id, for example 11 and 12 follow 3, so an entry has to be found by
    // its Id and not by its index.
    EXPECT_EQ(ids,
              (std::vector<int>{0,  1,  2,  3,  11, 12, 4,  5,  6,  7,  8,  9,  10, 13, 14, 15, 16, 17, 18,
                                19, 20, 23, 22, 21, 24, 25, 26, 32, 28, 34, 29, 30, 36, 31, 37, 38, 39, 40}));
    for (int missing : {27, 33, 35}) {
        EXPECT_STREQ(AchievementNameKeys[missing], "");
        EXPECT_STREQ(AchievementDescKeys[missing], "");
    }
    EXPECT_STREQ(AchievementDescKeys[0], "ac_ach_chain_8_desc");
    for (int id : ids) {
        std::string name = AchievementNameKeys[id], desc = AchievementDescKeys[id];
        // Guards the subtraction below: for a shorter name the unsigned size minus 5 would wrap
        // round to a huge length.
        ASSERT_GT(name.size(), 5u);
        // Both keys share a stem and differ in a five-character ending; for id 0 the stem is
        // ac_ach_chain_8.
        EXPECT_EQ(name.substr(0, name.size() - 5) + "_desc", desc) << id;
    }
}

TEST_F(AchievementTest, LongChainsBecomePendingDuringTheLevel) {
    InitAchievements();
    Chain(8);
    EXPECT_EQ(StateOf(0), AchievementState::Pending);
    EXPECT_EQ(StateOf(1), AchievementState::NotReached);
    Chain(20);
    EXPECT_EQ(StateOf(1), AchievementState::Pending);
    EXPECT_TRUE(HasPendingAchievement());
    // Loading again settles what was pending: both achievements are now done, and the later chain
    // of 9 must not make the first one pending again.
    InitAchievements();
    EXPECT_EQ(StateOf(0), AchievementState::Done);
    EXPECT_EQ(StateOf(1), AchievementState::Done);
    Chain(9);
    EXPECT_EQ(StateOf(0), AchievementState::Done);
    EXPECT_FALSE(HasPendingAchievement());
}

TEST_F(AchievementTest, HooksReachThresholdsExactly) {
    InitAchievements();
    // One short of the threshold. The chain of 5 leaves this counter at 99, and the chain of 6
    // brings it to 100.
    s.Chains[6] = 99;
    Chain(5);
    EXPECT_EQ(StateOf(2), AchievementState::NotReached);
    Chain(6);
    EXPECT_EQ(StateOf(2), AchievementState::Pending);
    s.Bonuses[9] = 299;
    int wildcard[10] = {};
    // The single chip in slot 9 lifts that bonus counter from 299 to 300; the chain length of 3
    // plays no part.
    wildcard[9] = 1;
    s.OnChain(3, wildcard);
    EXPECT_EQ(StateOf(6), AchievementState::Pending);
    // The same pattern for obstacles: the hook counts the sixtieth and the achievement turns
    // pending within that call.
    s.Obstacles[0] = 59;
    s.OnObstacleDestroyed(0);
    EXPECT_EQ(StateOf(17), AchievementState::Pending);
    EXPECT_EQ(StateOf(20), AchievementState::NotReached);
    s.OnTurnScore(8000, 4);
    EXPECT_EQ(StateOf(14), AchievementState::Pending);
}

TEST_F(AchievementTest, EndOfLevelConditionsWaitForUpdate) {
    InitAchievements();
    // These counters are written past the hooks, so no achievement notices them until Update runs.
    s.TotalScore = 1000000;
    s.InGameActions[InGameAction::SHOW_FIELD] = 10;
    s.InGameActionsPerLevel[InGameAction::ADD_FIREBALL] = 3;
    s.Boosters[BoosterType::FROM_FRIENDS] = 15;
    s.BoostersPerLevel[4] = 1;
    auto record = std::make_unique<LevelPackProgress>("level01", 0);
    record->Progress = std::vector<int>(25, 4);
    SettingsInstance.Progress.push_back(std::move(record));
    EXPECT_EQ(StateOf(16), AchievementState::NotReached);
    for (const auto& kind : AchievementRegistryInstance.Achievements) kind->Update();
    for (int id : {16, 28, 37, 38, 40, 23}) EXPECT_EQ(StateOf(id), AchievementState::Pending) << id;
    // These need more than was set: 25 finished levels are enough for 23, for example, but not for
    // 21.
    for (int id : {15, 21, 22, 24, 39, 26}) EXPECT_EQ(StateOf(id), AchievementState::NotReached) << id;
}

TEST_F(AchievementTest, StarAchievementsCountLevelsByStars) {
    auto record = std::make_unique<LevelPackProgress>("level01", 0);
    // A progress value is one more than the stars: 30 levels at 2 have one star and 25 at 4 have
    // three. That gives 30 + 25 = 55 levels for id 21 and 30 * 1 + 25 * 3 = 105 stars for id 24.
    record->Progress.assign(30, 2);
    record->Progress.insert(record->Progress.end(), 25, 4);
    SettingsInstance.Progress.push_back(std::move(record));
    InitAchievements();
    std::vector<AchievementDescriptor> all;
    DescribeAllAchievements(all);
    auto value = [&all](int id) {
        // The id must be one that is described, because the search result is used directly.
        return std::find_if(all.begin(), all.end(),
                            [id](const AchievementDescriptor& d) { return d.Id == id; })
            ->Value;
    };
    EXPECT_EQ(value(21), 55);
    EXPECT_EQ(value(22), 25);
    EXPECT_EQ(value(23), 25);
    EXPECT_EQ(value(24), 105);
    EXPECT_EQ(StateOf(21), AchievementState::Done);
    // Ids 22 and 23 both stand at 25 here, yet only 23 is reached, so their thresholds differ.
    EXPECT_EQ(StateOf(22), AchievementState::NotReached);
    EXPECT_EQ(StateOf(23), AchievementState::Done);
    EXPECT_EQ(StateOf(24), AchievementState::Done);
    EXPECT_EQ(StateOf(25), AchievementState::NotReached);
}

TEST_F(AchievementTest, GravityIsNeverCounted) {
    s.InGameActions[InGameAction::CHANGE_GRAVITY] = 1000;
    InitAchievements();
    std::vector<AchievementDescriptor> all;
    DescribeAllAchievements(all);
    // Even a large counter must not bring id 27 into the list.
    for (const AchievementDescriptor& d : all) EXPECT_NE(d.Id, 27);
    EXPECT_FALSE(HasPendingAchievement());
}

TEST_F(AchievementTest, ConditionHeldAtLoadingIsDoneAndNeverPending) {
    // Set before InitAchievements, so the condition is already met at loading and no reward is
    // offered for it.
    s.Chains[8] = 1;
    InitAchievements();
    EXPECT_EQ(StateOf(0), AchievementState::Done);
    Chain(10);
    EXPECT_EQ(StateOf(0), AchievementState::Done);
}

TEST_F(AchievementTest, MoneyAndSocialKindsStaySilent) {
    InitAchievements();
    AddMoney(ResourceKind::Coins, 10000);
    auto& money = static_cast<AchievementMoney&>(*AchievementRegistryInstance.Money);
    // This kind goes straight to Done and skips Pending, so it never shows up as something to
    // claim.
    EXPECT_EQ(money.EarnedStates[ResourceKind::Coins], AchievementState::Done);
    EXPECT_FALSE(HasPendingAchievement());
    // The hook adds the fiftieth request, which reaches the threshold.
    s.SentRequests[0] = 49;
    s.OnRequestSent(0);
    auto& social = static_cast<AchievementSocial&>(*AchievementRegistryInstance.Social);
    EXPECT_EQ(social.States[AchievementSocial::Sent], AchievementState::Done);
    EXPECT_EQ(GetMoney(ResourceKind::Gold), 0);
    // Neither kind adds a descriptor, which keeps both out of the list of achievements.
    std::vector<AchievementDescriptor> none;
    social.Describe(none);
    money.Describe(none);
    EXPECT_TRUE(none.empty());
}

TEST_F(AchievementTest, PercentOfProgress) {
    struct Case {
        int value, threshold, percent;
    } cases[] = {{5, 10, 50}, {30, 10, 100}, {1, 3, 33}, {7, 0, 0}, {7, -2, 0}, {2147483647, 3, 100}};
    for (const Case& c : cases) EXPECT_EQ(AchievementPercent({0, c.value, c.threshold, 0}), c.percent);
}

}  // namespace
