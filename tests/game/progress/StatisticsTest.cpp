/*
 * Feeds chains, turn scores, boosters and level ends into the one shared statistics object and
 * checks the counters that come out. Other tests write that object or its session list to save
 * files and read them back, including damaged, missing and overlong input. Loading fills the same
 * shared object, so tests clear or reset it after saving; otherwise old values would pass for
 * loaded ones. The expected counts assume that a test starts with all counters at zero.
 */
#include "game/progress/Statistics.h"

#include <numeric>

#include "engine/core/DescWriter.h"
#include "game/field/Level.h"
#include "tests/game/progress/ProgressFixture.h"

namespace {

class StatisticsTest : public ProgressTest {
protected:
    Statistics& s = StatisticsInstance;
    // Turns a list of bonus types into the count per type that OnChain takes: {9, 9} becomes
    // counts[9] == 2. Types must lie in 0 to 9, because they index the array directly.
    void Chain(int length, std::vector<int> bonuses = {}) {
        int counts[10] = {};
        for (int type : bonuses) ++counts[type];
        s.OnChain(length, counts);
    }
};

TEST_F(StatisticsTest, LongChainsCountAtSixteen) {
    // Lengths are limited to 0 through 16 before they are counted: 20 adds to Chains[16] and gives
    // 16 chips in the sum, and -3 lands in Chains[0].
    Chain(20);
    EXPECT_EQ(s.Chains[16], 1);
    EXPECT_EQ(s.CountChainedChips(), 16);
    Chain(-3);
    EXPECT_EQ(s.Chains[0], 1);
}

TEST_F(StatisticsTest, ChainsInARowKeepTheLongestRun) {
    // ChainsInARow[n] holds the longest run of consecutive chains with at least n chips. For n = 6
    // the two sevens make a run of 2, the 3 breaks it and the last 6 starts again at 1, so 2
    // stays. For n = 3 all five chains count.
    for (int length : {5, 7, 7, 3, 6}) Chain(length);
    EXPECT_EQ(s.ChainsInARow[6], 2);
    EXPECT_EQ(s.ChainsInARow[3], 5);
    EXPECT_EQ(s.ChainsInARow[7], 2);
    EXPECT_EQ(s.ChainsInARow[8], 0);
    s.ClearLevelCounters();
    Chain(6);
    EXPECT_EQ(s.ChainsInARow[6], 2);  // runs do not reach across levels
    // Counts 7, 7, 6 and the 6 added after clearing; 5 and 3 are too short. ClearLevelCounters
    // leaves the chain totals alone.
    EXPECT_EQ(s.CountLongChains(), 4);
}

TEST_F(StatisticsTest, BonusesInAChain) {
    // Types 1, 2 and 3 share slot 1, which therefore gets 3. Slot 0 takes the bonuses of all types
    // together, here 4.
    Chain(8, {1, 2, 3, 5});
    EXPECT_EQ(s.BonusesInChain[1], 3);
    EXPECT_EQ(s.BonusesInChain[5], 1);
    EXPECT_EQ(s.BonusesInChain[0], 4);
    // BonusesInChain keeps the best single chain, so two more bonuses leave slot 0 at 4. Bonuses
    // adds up over all chains, by exact type.
    Chain(4, {9, 9});
    EXPECT_EQ(s.BonusesInChain[9], 2);
    EXPECT_EQ(s.BonusesInChain[0], 4);
    EXPECT_EQ(s.Bonuses[9], 2);
    EXPECT_EQ(s.Bonuses[1], 1);
    EXPECT_EQ(s.Bonuses[0], 0);
}

TEST_F(StatisticsTest, TurnScoresByThousands) {
    struct Case {
        int score, cells, bucket;
    } cases[] = {{12500, 3, 10}, {999, 3, 0}, {3000, 4, 3}, {-5000, 3, 0}};
    for (const Case& c : cases) {
        // The snapshot lets each case check for an increase of one, since 999 and -5000 both fall
        // into bucket 0.
        Statistics before = s;
        s.OnTurnScore(c.score, c.cells);
        EXPECT_EQ(s.ScorePerTurn[c.bucket], before.ScorePerTurn[c.bucket] + 1) << c.score;
    }
    const int total = s.TotalScore;
    s.OnTurnScore(700, 0);
    EXPECT_EQ(s.TotalScore, total + 700);
    // Adds up the buckets from 3 upward: the turns of 3,000 and 12,500. Asking for 11,000 gives 0
    // although 12,500 was scored, because bucket 10 is the last and does not keep the exact score.
    EXPECT_EQ(s.CountTurnsWithScore(3000), 2);
    EXPECT_EQ(s.CountTurnsWithScore(11000), 0);
}

TEST_F(StatisticsTest, BoostersPerLevel) {
    // One entry per booster used. Kind 0 gets no count of its own but still adds to the length of
    // the list, so the level goes to BoostersPerLevel[3].
    s.OnBoostersUsed({0, 3, 15});
    EXPECT_EQ(s.Boosters[0], 0);
    EXPECT_EQ(s.Boosters[3], 1);
    EXPECT_EQ(s.Boosters[15], 1);
    EXPECT_EQ(s.BoostersPerLevel[3], 1);
    s.OnBoostersUsed({1, 2, 3, 4, 5});
    EXPECT_EQ(std::accumulate(std::begin(s.BoostersPerLevel), std::end(s.BoostersPerLevel), 0), 1);
    // Kinds outside the table still count toward the number used in the level, here two.
    s.OnBoostersUsed({17, -1});
    EXPECT_EQ(s.BoostersPerLevel[2], 1);
}

TEST_F(StatisticsTest, RequestsAndActions) {
    s.OnRequestSent(3);
    s.OnRequestSent(-1);
    s.OnRequestSent(0);
    EXPECT_EQ(s.SentRequests[0], 1);
    s.OnInGameActionUsed(4);
    s.OnInGameActionUsed(4);
    s.OnInGameActionUsed(6);
    EXPECT_EQ(s.InGameActions[4], 2);
    EXPECT_EQ(s.LevelActionCounts[4], 2);
    s.OnObstacleDestroyed(2);
    s.OnObstacleDestroyed(3);
    EXPECT_EQ(s.Obstacles[2], 1);
}

TEST_F(StatisticsTest, LevelEndRecordsBestsAndTheSession) {
    Level& level = LevelInstance;
    level.Session = SessionStat();
    level.Session.LevelName = "level0101.lvl";
    level.Session.Boosters = {3};
    level.CompleteScore = 100;
    level.SilverScore = 200;
    level.GoldScore = 300;
    // Exactly the silver score: reaching a threshold is enough, so 100 and 200 are met, 300 is
    // not, and the session gets 2 stars.
    level.Score = 200;
    level.MovesUsed = 12;
    level.TimeUsed = 95.9f;
    s.LevelActionCounts[2] = 3;
    // Passing false keeps the 200 out of ScorePerLevel, so the 150 passed with true below becomes
    // the best. Both calls add a session.
    s.OnLevelEnd(200, false);
    EXPECT_EQ(s.ScorePerLevel, 0);
    EXPECT_EQ(s.InGameActionsPerLevel[2], 3);
    ASSERT_EQ(s.Sessions.size(), 1u);
    // Refers into the list, so it is read before the second OnLevelEnd, which adds a record and
    // may move the others.
    const SessionStat& stat = s.Sessions[0];
    EXPECT_EQ(stat.StarsNum, 2);
    EXPECT_EQ(stat.Time, 95);
    EXPECT_EQ(stat.Moves, 12);
    EXPECT_EQ(stat.Score, 200);
    EXPECT_EQ(stat.TimeOfDay.seconds, Now());
    EXPECT_EQ(stat.Boosters, (std::vector<int>{3}));
    s.OnLevelEnd(150, true);
    EXPECT_EQ(s.ScorePerLevel, 150);
    EXPECT_EQ(s.Sessions.size(), 2u);
}

TEST_F(StatisticsTest, FileRoundTrip) {
    for (int i = 0; i < 17; ++i) s.Chains[i] = i + 1;
    s.ChainsInARow[6] = 4;
    // Starts at 1 because the reader leaves Bonuses[0] at zero and the whole array is compared
    // below.
    for (int i = 1; i < 10; ++i) s.Bonuses[i] = 10 * i;
    s.BonusesInChain[9] = 4;
    s.ScorePerTurn[10] = 3;
    s.ScorePerLevel = 123456;
    s.TotalScore = 9999999;
    s.Obstacles[2] = 8;
    s.InGameActions[5] = 2;
    s.InGameActionsPerLevel[0] = 1;
    s.MoneyEarned[4] = 6;
    s.MoneySpent[1] = 60;
    s.Boosters[16] = 5;
    s.BoostersPerLevel[4] = 2;
    s.FBConnected = 1;
    s.OutscoredFriends = 3;
    s.SentRequests[2] = 4;
    s.AcceptedRequests[1] = 5;
    ASSERT_TRUE(SaveStatisticsTo("statistics.txt"));
    const Statistics saved = s;
    s.Reset();
    Rescan();
    ASSERT_TRUE(LoadStatisticsFrom("statistics.txt"));
    EXPECT_TRUE(std::equal(std::begin(s.Chains), std::end(s.Chains), saved.Chains));
    EXPECT_TRUE(std::equal(std::begin(s.Bonuses), std::end(s.Bonuses), saved.Bonuses));
    EXPECT_EQ(s.ChainsInARow[6], 4);
    EXPECT_EQ(s.BonusesInChain[9], 4);
    EXPECT_EQ(s.ScorePerTurn[10], 3);
    EXPECT_EQ(s.ScorePerLevel, 123456);
    EXPECT_EQ(s.TotalScore, 9999999);
    EXPECT_EQ(s.Obstacles[2], 8);
    EXPECT_EQ(s.InGameActions[5], 2);
    EXPECT_EQ(s.InGameActionsPerLevel[0], 1);
    EXPECT_EQ(s.MoneyEarned[4], 6);
    EXPECT_EQ(s.MoneySpent[1], 60);
    EXPECT_EQ(s.Boosters[16], 5);
    EXPECT_EQ(s.BoostersPerLevel[4], 2);
    EXPECT_EQ(s.FBConnected, 1);
    EXPECT_EQ(s.OutscoredFriends, 3);
    EXPECT_EQ(s.SentRequests[2], 4);
    EXPECT_EQ(s.AcceptedRequests[1], 5);
    EXPECT_EQ(ReadSave("statistics.txt").rfind("Chains=", 0), 0u);
}

TEST_F(StatisticsTest, ReadingSkipsPositionsThatAreNotCounted) {
    // A position that is passed over still uses up its value: Bonuses[0] stays 0 and Bonuses[1]
    // becomes 2, not 1. An empty number reads as 0, and 12abc gives its leading digits.
    WriteSave("statistics.txt",
              "Bonuses={ 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 }\n"
              "InGameActions={ 1, 2, 3, 4, 5, 6, 7 }\n"
              "TotalScore=\n"
              "ScorePerLevel=12abc\n");
    Rescan();
    s.TotalScore = 55;
    LoadStatisticsFrom("statistics.txt");
    EXPECT_EQ(s.Bonuses[0], 0);
    EXPECT_EQ(s.Bonuses[1], 2);
    EXPECT_EQ(s.Bonuses[9], 10);
    EXPECT_EQ(s.InGameActions[0], 1);
    EXPECT_EQ(s.InGameActions[1], 0);
    EXPECT_EQ(s.InGameActions[5], 6);
    EXPECT_EQ(s.TotalScore, 0);  // the reader resets first
    EXPECT_EQ(s.ScorePerLevel, 12);
}

TEST_F(StatisticsTest, MissingFileResetsToZero) {
    s.Chains[3] = 9;
    EXPECT_FALSE(LoadStatisticsFrom("statistics.txt"));
    EXPECT_EQ(s.Chains[3], 0);
}

TEST_F(StatisticsTest, SessionsRoundTripOldestFirst) {
    SessionStat first;
    first.TimeOfDay.seconds = 1700000100;
    // Nonzero to show that the file keeps whole seconds: this comes back as 0.
    first.TimeOfDay.microseconds = 250000;
    first.LevelName = "level0101.lvl";
    first.Boosters = {1, 15};
    first.Moves = 20;
    first.Time = 95;
    first.Score = 4321;
    first.PctgComplete = 100;
    first.StarsNum = 3;
    first.InGameActions = {0, 4};
    first.BuyExtraTime = {1, 2};
    SessionStat second;
    second.LevelName = "level0102.lvl";
    s.Sessions = {first, second};
    ASSERT_TRUE(s.SaveSessions("sessions.txt"));
    const std::string text = ReadSave("sessions.txt");
    EXPECT_LT(text.find("level0101.lvl"), text.find("level0102.lvl"));
    s.Sessions.clear();
    Rescan();
    ASSERT_TRUE(LoadSessions("sessions.txt"));
    ASSERT_EQ(s.Sessions.size(), 2u);
    const SessionStat& back = s.Sessions[0];
    EXPECT_EQ(back.TimeOfDay.seconds, 1700000100);
    EXPECT_EQ(back.TimeOfDay.microseconds, 0);
    EXPECT_EQ(back.LevelName, first.LevelName);
    EXPECT_EQ(back.Boosters, first.Boosters);
    EXPECT_EQ(back.Moves, 20);
    EXPECT_EQ(back.Time, 95);
    EXPECT_EQ(back.Score, 4321);
    EXPECT_EQ(back.PctgComplete, 100);
    EXPECT_EQ(back.StarsNum, 3);
    EXPECT_EQ(back.InGameActions, first.InGameActions);
    EXPECT_EQ(back.BuyExtraTime, first.BuyExtraTime);
    EXPECT_EQ(s.Sessions[1].LevelName, "level0102.lvl");
}

// Nothing sends the records on and the file is rewritten whole at every level end: the list
// keeps the newest 1,000, both when a level ends and when a longer file is read.
TEST_F(StatisticsTest, SessionsKeepTheNewestThousand) {
    const struct {
        size_t before;
        size_t after;
    } cases[] = {{0, 1}, {998, 999}, {999, 1000}, {1000, 1000}, {1500, 1000}};
    for (const auto& c : cases) {
        s.Sessions.assign(c.before, SessionStat());
        // Scores number the records, so the front one tells how many were dropped: 1,500 plus the
        // new one loses 501, and the front score is 501. The new record is recognised by its -1.
        for (size_t i = 0; i < c.before; ++i) s.Sessions[i].Score = int(i);
        LevelInstance.Session = SessionStat();
        LevelInstance.Score = -1;
        s.OnLevelEnd(0, false);
        ASSERT_EQ(s.Sessions.size(), c.after) << c.before;
        if (c.before >= 1000) {
            EXPECT_EQ(s.Sessions.front().Score, int(c.before) - 999) << c.before;
        }
        EXPECT_EQ(s.Sessions.back().Score, -1) << c.before;
    }
    DescWriter writer;
    for (int i = 0; i < 1200; ++i) {
        DescWriter block;
        DescWriter::BeginBlock(writer, block, "<SessionStat>");
        block.WriteIntKey("Score", i);
        DescWriter::EndBlock(writer, block);
    }
    WriteSave("sessions.txt", writer.GetText());
    Rescan();
    s.Sessions.clear();
    LoadSessions("sessions.txt");
    ASSERT_EQ(s.Sessions.size(), 1000u);
    EXPECT_EQ(s.Sessions.front().Score, 200);
    EXPECT_EQ(s.Sessions.back().Score, 1199);
}

// Claims and the shop change the money on the map, where no level end writes the statistics:
// each settings save that follows a money change writes them too, so quitting loses nothing.
TEST_F(StatisticsTest, MoneyChangesSavedWithTheSettingsReachTheStatisticsFile) {
    const struct {
        const char* what;
        void (*change)();
        const char* expected;  // null: the statistics file is not written
    } cases[] = {
        {"spent", [] { SpendMoney(ResourceKind::Gold, 10); }, "MoneySpent={ 0, 10, 0, 0, 0 }"},
        {"earned, then saved",
         [] {
             AddMoney(ResourceKind::Coins, 250);
             SaveSettings();
         },
         "MoneyEarned={ 250, 0, 0, 0, 0 }"},
        {"options only", [] { SaveSettings(); }, nullptr},
    };
    for (const auto& c : cases) {
        ResetState();
        // LoadStatistics needs a file to read, because changes made before the first load are not
        // written. Starting empty also shows whether a case wrote anything.
        save.Write("statistics.txt", "");
        Rescan();
        LoadStatistics();
        SettingsInstance.Money[ResourceKind::Gold] = 100;
        c.change();
        const std::string text = ReadSave("statistics.txt");
        if (c.expected) {
            EXPECT_NE(text.find(c.expected), std::string::npos) << c.what << ": " << text;
        } else {
            EXPECT_TRUE(text.empty()) << c.what;
        }
    }
    // Before the file was read a write would replace it with zeros.
    ResetState();
    WriteSave("statistics.txt", "TotalScore=77\n");
    Rescan();
    SpendMoney(ResourceKind::Gold, 0);
    EXPECT_EQ(ReadSave("statistics.txt"), "TotalScore=77\n");
}

TEST_F(StatisticsTest, SessionWithoutKeysKeepsNewRecordValues) {
    // BuyExtraTime is absent and Score is not a number, so both keep their defaults, and the block
    // named Other makes no session.
    WriteSave("sessions.txt", "<SessionStat>\n{\n   LevelName=level0301.lvl\n   Score=x\n}\n<Other>\n{\n}\n");
    Rescan();
    LoadSessions("sessions.txt");
    ASSERT_EQ(s.Sessions.size(), 1u);
    EXPECT_EQ(s.Sessions[0].BuyExtraTime, (std::vector<int>{0, 0}));
    EXPECT_EQ(s.Sessions[0].Score, 0);
    EXPECT_FALSE(LoadSessions("nothing.txt"));
}

TEST_F(StatisticsTest, SendCountdownStaysIdleUntilSomethingIsSent) {
    s.Tick(16.0f);
    EXPECT_EQ(s.SendCountdownMs, -1.0f);
    s.Sessions.resize(2);
    // Takes one record off the list and starts the countdown at 3,000 ms, from which Tick
    // subtracts the frame time.
    s.SendOldest();
    EXPECT_EQ(s.Sessions.size(), 1u);
    EXPECT_EQ(s.SendCountdownMs, 3000.0f);
    s.Tick(1000.0f);
    EXPECT_EQ(s.SendCountdownMs, 2000.0f);
    EXPECT_FALSE(ReadSave("sessions.txt").empty());
}

}  // namespace
