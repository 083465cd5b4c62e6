/*
 * Tests the score table, one global list of path, player and best score kept in order of path and
 * then player. Raise is the way in for new scores, the lookups read the same list, and SaveScores
 * and LoadScores move it to and from scores.txt. Who the current user and the friends are comes
 * from ScorePlayerHooks, which the fixture resets, so a test without a login works under
 * OfflinePlayerId. Tests that write the file by hand rescan before they load it.
 */
#include "game/progress/Scores.h"

#include "tests/game/progress/ProgressFixture.h"

namespace {

class ScoresTest : public ProgressTest {};

std::string TheUser() {
    return "u1";
}

// The user counts among the friends here, which is why FriendsOnLevel later yields three entries.
bool FriendsOfTheUser(const std::string& id) {
    return id == "u1" || id == "f900" || id == "f300";
}

TEST_F(ScoresTest, RaiseKeepsTheBestAndTellsWhetherItRose) {
    EXPECT_TRUE(Scores::Raise("p", "level0101.lvl", 500));
    EXPECT_FALSE(Scores::Raise("p", "level0101.lvl", 400));
    EXPECT_EQ(Scores::Best("p", "level0101.lvl"), 500);
    EXPECT_TRUE(Scores::Raise("p", "level0101.lvl", 600));
    EXPECT_EQ(Scores::Best("p", "level0101.lvl"), 600);
    // A score of 0 rises over nothing and returns false, yet the record is added, so the list
    // holds two.
    EXPECT_FALSE(Scores::Raise("q", "level0101.lvl", 0));
    EXPECT_EQ(Scores::Records.size(), 2u);
    EXPECT_EQ(Scores::Best("nobody", "level0101.lvl"), 0);
}

TEST_F(ScoresTest, RecordsStaySortedByPathThenPlayer) {
    Scores::Raise("b", "level0102.lvl", 1);
    Scores::Raise("z", "level0101.lvl", 1);
    Scores::Raise("a", "level0102.lvl", 1);
    Scores::Raise("a", "level0101.lvl", 1);
    std::vector<std::string> order;
    for (const ScoreRecord& r : Scores::Records) order.push_back(r.LevelPath + r.PlayerId);
    EXPECT_EQ(order, (std::vector<std::string>{"level0101.lvla", "level0101.lvlz", "level0102.lvla",
                                               "level0102.lvlb"}));
    // Gives the index of the first record of that path: two level0101.lvl records come before it.
    EXPECT_EQ(Scores::LowerBound("level0102.lvl"), 2u);
}

// Commas, braces and line breaks are part of the file's syntax, so an id or path holding one would
// spoil the list when read back.
TEST_F(ScoresTest, UnsafeIdsAndPathsAreRefused) {
    EXPECT_FALSE(Scores::Raise("a,b", "level0101.lvl", 10));
    EXPECT_FALSE(Scores::Raise("a", "level}01.lvl", 10));
    EXPECT_FALSE(Scores::Raise("a\nb", "level0101.lvl", 10));
    EXPECT_TRUE(Scores::Records.empty());
}

TEST_F(ScoresTest, FileRoundTrip) {
    Scores::Raise(OfflinePlayerId, "level0101.lvl", 1200);
    Scores::Raise("100200300", "level0101.lvl", 900);
    Scores::Raise(OfflinePlayerId, "level0203.lvl", 77);
    ASSERT_TRUE(SaveScores());
    const std::string text = ReadSave("scores.txt");
    // Digits sort before letters, so player 100200300 precedes OfflinePlayerId within the level.
    EXPECT_EQ(text,
              "Scores={ \nlevel0101.lvl,100200300,900, \nlevel0101.lvl,OfflinePlayerId,1200, "
              "\nlevel0203.lvl,OfflinePlayerId,77 }\n");
    const std::vector<ScoreRecord> before = Scores::Records;
    Scores::Records.clear();
    Rescan();
    ASSERT_TRUE(LoadScores());
    ASSERT_EQ(Scores::Records.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(Scores::Records[i].PlayerId, before[i].PlayerId);
        EXPECT_EQ(Scores::Records[i].LevelPath, before[i].LevelPath);
        EXPECT_EQ(Scores::Records[i].BestScore, before[i].BestScore);
    }
}

// An empty list is still a readable file, so loading gives true, whereas an absent file gives
// false.
TEST_F(ScoresTest, EmptyListRoundTrips) {
    ASSERT_TRUE(SaveScores());
    EXPECT_EQ(ReadSave("scores.txt"), "Scores={ }\n");
    Rescan();
    EXPECT_TRUE(LoadScores());
    EXPECT_TRUE(Scores::Records.empty());
}

TEST_F(ScoresTest, ReadingTakesWholeTriplesOnly) {
    // Seven values make two triples and one leftover path, which is dropped; x20 reads as a score
    // of 0.
    WriteSave("scores.txt", "Scores={ level0101.lvl, a, 10, level0102.lvl,b,x20, level0103.lvl }\n");
    Rescan();
    LoadScores();
    ASSERT_EQ(Scores::Records.size(), 2u);
    EXPECT_EQ(Scores::Best("a", "level0101.lvl"), 10);
    EXPECT_EQ(Scores::Best("b", "level0102.lvl"), 0);
}

TEST_F(ScoresTest, MissingOrGarbledFileLeavesTheListEmpty) {
    EXPECT_FALSE(LoadScores());
    WriteSave("scores.txt", "Scores={ ../../x, {y}, 5\n");
    Rescan();
    LoadScores();
    EXPECT_TRUE(Scores::Records.empty());
}

// A file that lost its closing " }" keeps the records it held whole (each followed by ", "),
// and the file as it was is kept as "scores.txt.bad" before the next write replaces it.
TEST_F(ScoresTest, AFileCutShortKeepsItsWholeRecords) {
    const std::string whole =
        "Scores={ \nlevel0101.lvl,a,10, \nlevel0102.lvl,a,20, \nlevel0103.lvl,b,3000 }\n";
    struct Case {
        const char* what;
        // Minus 3 removes only the closing " }" and the line break. Minus 5 also takes two digits,
        // leaving 30 of 3000, which is why a last record without its separator is not taken.
        // Cutting at 15 leaves nothing after the word level.
        size_t cutAt;  // characters of the whole file kept
        size_t records;
    } cases[] = {
        {"lost its close", whole.size() - 3, 2},
        {"cut in the last score", whole.size() - 5, 2},
        {"cut after a separator", whole.find("\nlevel0103"), 2},
        {"cut in the second record", whole.find("a,20"), 1},
        {"cut in the first record", 15, 0},
    };
    for (const Case& c : cases) {
        Scores::Records.clear();
        const std::string cut = whole.substr(0, c.cutAt);
        WriteSave("scores.txt", cut);
        // Emptied so the check below cannot pass on the copy from the case before.
        save.Write("scores.txt.bad", "");
        Rescan();
        LoadScores();
        EXPECT_EQ(Scores::Records.size(), c.records) << c.what;
        if (c.records >= 1) {
            EXPECT_EQ(Scores::Best("a", "level0101.lvl"), 10) << c.what;
        }
        if (c.records >= 2) {
            EXPECT_EQ(Scores::Best("a", "level0102.lvl"), 20) << c.what;
        }
        EXPECT_EQ(Scores::Best("b", "level0103.lvl"), 0) << c.what;
        EXPECT_EQ(ReadSave("scores.txt.bad"), cut) << c.what;
    }
    // The next level end writes the records it kept, not an empty list.
    Scores::Records.clear();
    WriteSave("scores.txt", whole.substr(0, whole.size() - 3));
    Rescan();
    LoadScores();
    // Raising a score writes the file, while the copy of the damaged one must stay as it was.
    Scores::UpdateCurrentPlayer("level0104.lvl", 50);
    EXPECT_NE(ReadSave("scores.txt").find("level0102.lvl,a,20"), std::string::npos);
    EXPECT_EQ(ReadSave("scores.txt.bad"), whole.substr(0, whole.size() - 3));
}

TEST_F(ScoresTest, AWholeFileLeavesNoBadCopy) {
    WriteSave("scores.txt", "Scores={ \nlevel0101.lvl,a,10 }\n");
    Rescan();
    LoadScores();
    EXPECT_EQ(Scores::Records.size(), 1u);
    EXPECT_EQ(FileSystemInstance.Find("scores.txt.bad"), nullptr);
}

TEST_F(ScoresTest, UpdateCurrentPlayerWritesOnlyWhenItRose) {
    Scores::UpdateCurrentPlayer("level0101.lvl", 0);
    EXPECT_TRUE(ReadSave("scores.txt").empty());
    Scores::UpdateCurrentPlayer("level0101.lvl", 300);
    EXPECT_NE(ReadSave("scores.txt").find("level0101.lvl,OfflinePlayerId,300"), std::string::npos);
    EXPECT_EQ(Scores::PlayerTotal(), 300);
}

TEST_F(ScoresTest, NextToBeatClimbsTheLadder) {
    ScorePlayerHooks.userId = TheUser;
    ScorePlayerHooks.isInstalledFriend = FriendsOfTheUser;
    const std::string path = "level0101.lvl";
    Scores::Raise("f900", path, 900);
    Scores::Raise("f300", path, 300);
    Scores::Raise("stranger", path, 700);
    // Without a score of their own the user aims at the first threshold, 200.
    ScoreEntry none = Scores::NextToBeat(path, 200, 500, 800);
    EXPECT_FALSE(none.HasPlayer);
    EXPECT_EQ(none.Score, 200);
    Scores::Raise("u1", path, 600);
    // From 600 the next goal is 800; the stranger's 700 lies nearer but is no friend's score.
    ScoreEntry next = Scores::NextToBeat(path, 200, 500, 800);
    EXPECT_FALSE(next.HasPlayer);
    EXPECT_EQ(next.Score, 800);
    Scores::Raise("u1", path, 950);
    // 950 beats the thresholds and both friends, so the entry names the user.
    next = Scores::NextToBeat(path, 200, 500, 800);
    EXPECT_TRUE(next.HasPlayer);
    EXPECT_EQ(next.PlayerId, "u1");
    std::vector<std::pair<std::string, int>> friends;
    Scores::FriendsOnLevel(path, friends);
    EXPECT_EQ(friends.size(), 3u);
}

TEST_F(ScoresTest, OfflineScoresMoveToTheUserAfterLogin) {
    Scores::Raise(OfflinePlayerId, "level0101.lvl", 500);
    EXPECT_FALSE(Scores::AdoptOfflineScores());
    ScorePlayerHooks.userId = TheUser;
    Scores::Raise("u1", "level0101.lvl", 800);
    // The 500 loses to the user's 800: the offline record goes, but nothing rose, so the result is
    // false and no file is written.
    EXPECT_FALSE(Scores::AdoptOfflineScores());
    EXPECT_EQ(Scores::Records.size(), 1u);
    EXPECT_TRUE(ReadSave("scores.txt").empty());
    Scores::Raise(OfflinePlayerId, "level0102.lvl", 40);
    EXPECT_TRUE(Scores::AdoptOfflineScores());
    EXPECT_EQ(Scores::Best("u1", "level0101.lvl"), 800);
    EXPECT_EQ(Scores::Best("u1", "level0102.lvl"), 40);
    EXPECT_EQ(ReadSave("scores.txt").find(OfflinePlayerId), std::string::npos);
}

}  // namespace
