/*
 * Checks how packs are read and how the rest of the game asks about them. LoadLevelPacks reads the
 * list of packs, and each pack's rewards and booster offers come from a second file named after
 * it, such as level01.m. Those tables and most lookups count levels from 0, while keys, level
 * paths and global numbers count from 1. Questions about a pack, level or slot that does not exist
 * get a fixed answer.
 */
#include "game/progress/LevelPack.h"

#include "tests/game/progress/ProgressFixture.h"

namespace {

class LevelPackTest : public ProgressTest {
protected:
    // The rescan comes between writing and reading, so that the new files are found. A test that
    // needs a map file has to write it before calling this.
    void LoadPacks(const std::string& list) {
        WriteData("levelpacks.desc", list);
        Rescan();
        LoadLevelPacks("levelpacks.desc");
    }
};

TEST_F(LevelPackTest, ReadsPacksInFileOrderWithDefaults) {
    // Blocks with another tag are skipped. A number is read as far as its digits go, so 2x gives 2
    // and abc gives 0.
    LoadPacks(
        "<LevelPack>\n{\n Name=level01\n Type=0\n LevelsNum=15\n MapRows=3\n MapCols=\n}\n"
        "<Other>\n{\n Name=ignored\n}\n"
        "<LevelPack>\n{\n Name=bonus\n Type=2x\n LevelsNum=abc\n}\n");
    ASSERT_EQ(LevelPacks.size(), 2u);
    EXPECT_EQ(LevelPacks[0]->Name, "level01");
    EXPECT_EQ(LevelPacks[0]->LevelsNum, 15);
    EXPECT_EQ(LevelPacks[0]->MapRows, 3);
    EXPECT_EQ(LevelPacks[0]->MapCols, 1);  // empty value keeps the default
    EXPECT_EQ(LevelPacks[1]->Type, 2);
    EXPECT_EQ(LevelPacks[1]->LevelsNum, 0);
    EXPECT_EQ(FindLevelPack("bonus"), LevelPacks[1].get());
    // Names are matched with their case.
    EXPECT_EQ(FindLevelPack("Bonus"), nullptr);
    EXPECT_EQ(LevelPackIndex(LevelPacks[1].get()), 1);
    EXPECT_EQ(GetLevelPack(2), nullptr);
    EXPECT_EQ(GetLevelPack(-1), nullptr);
}

TEST_F(LevelPackTest, MissingListGivesNoPacksAndNeutralAnswers) {
    EXPECT_FALSE(LoadLevelPacks("levelpacks.desc"));
    EXPECT_TRUE(LevelPacks.empty());
    EXPECT_EQ(TotalLevelCount(), 0);
    EXPECT_EQ(GlobalLevelNumber(nullptr, 3), 0);
    // Without a pack the reward is 1, unlike a known pack without a map file, which gives 0.
    EXPECT_EQ(GetMoneyReward(0, 0, 3), 1);
    EXPECT_EQ(LevelPackPath(0, 1), "");
}

TEST_F(LevelPackTest, MoneyRewardsAreFittedToFourAndRepeatWhenAbsent) {
    // Keys are the pack's name, the level number from 1 and a suffix. Level 1 has too few values
    // and is filled with zeros, level 3 has too many and is cut to four, and levels 2 and 4 repeat
    // the row before them.
    WriteData("level01.m",
              "level011_money={ 5, 10 }\n"
              "level013_money={ 1, 2, 3, 4, 5, 6 }\n");
    LoadPacks("<LevelPack>\n{\n Name=level01\n LevelsNum=4\n}\n");
    const LevelPack& pack = *LevelPacks[0];
    ASSERT_EQ(pack.MoneyRewards.size(), 4u);
    EXPECT_EQ(pack.MoneyRewards[0], (std::array<int, 4>{5, 10, 0, 0}));
    EXPECT_EQ(pack.MoneyRewards[1], (std::array<int, 4>{5, 10, 0, 0}));
    EXPECT_EQ(pack.MoneyRewards[2], (std::array<int, 4>{1, 2, 3, 4}));
    EXPECT_EQ(pack.MoneyRewards[3], (std::array<int, 4>{1, 2, 3, 4}));
    // The star count picks the column and is held within 0 to 3: for the third level, 5 stars read
    // the last column, 4, and -1 reads the first, 1. A level outside the table gives 1.
    struct Case {
        int level, stars, gold;
    } cases[] = {{2, 5, 4}, {2, -1, 1}, {2, 2, 3}, {0, 1, 10}, {4, 0, 1}, {-1, 0, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(GetMoneyReward(0, c.level, c.stars), c.gold) << c.level << " " << c.stars;
}

TEST_F(LevelPackTest, BoosterOffersRepeatThePreviousLevelAndAnswerDefaultsOutside) {
    WriteData("level01.m",
              "level011_booster={ 3, 7, 15 }\n"
              "level011_boosterprice={ 40, 90 }\n"
              "level011_boostermoneytype={ 1, 0, 3, 9 }\n"
              "level013_booster={ 2 }\n");
    LoadPacks("<LevelPack>\n{\n Name=level01\n LevelsNum=3\n}\n");
    const LevelPack& pack = *LevelPacks[0];
    EXPECT_EQ(pack.GetBoosterOffer(0, 1).BoosterId, 7);
    EXPECT_EQ(pack.GetBoosterOffer(0, 1).Price, 90);
    // The list has only two prices, so the third slot gets 0.
    EXPECT_EQ(pack.GetBoosterOffer(0, 2).Price, 0);
    EXPECT_EQ(pack.GetBoosterOffer(0, 2).MoneyType, 3);
    EXPECT_EQ(pack.GetBoosterOffer(1, 2).BoosterId, 15);  // level 2 has no keys
    EXPECT_EQ(pack.GetBoosterOffer(2, 0).BoosterId, 2);
    // The third level's own list has one booster and replaces the earlier list whole: the second
    // slot is empty, not 7.
    EXPECT_EQ(pack.GetBoosterOffer(2, 1).BoosterId, 0);
    EXPECT_EQ(pack.GetBoosterOffer(2, 1).Price, 90);  // prices still from level 1
    // One past the last level: the default offer has price 1, while a missing price inside the
    // table is 0.
    const BoosterOffer outside = pack.GetBoosterOffer(3, 0);
    EXPECT_EQ(outside.BoosterId, 0);
    EXPECT_EQ(outside.Price, 1);
    EXPECT_EQ(outside.MoneyType, 0);
    // An offer has three slots, so the fourth money type in the file is not reachable.
    EXPECT_EQ(pack.GetBoosterOffer(0, 3).Price, 1);
}

TEST_F(LevelPackTest, MissingMapFileGivesZeroRewardsAndEmptyOffers) {
    LoadPacks("<LevelPack>\n{\n Name=level01\n LevelsNum=2\n}\n");
    EXPECT_EQ(GetMoneyReward(0, 1, 3), 0);
    EXPECT_EQ(LevelPacks[0]->GetBoosterOffer(1, 0).BoosterId, 0);
    EXPECT_EQ(LevelPacks[0]->GetBoosterOffer(1, 0).Price, 0);
}

TEST_F(LevelPackTest, LevelPathsAndNumbers) {
    LoadPacks(
        "<LevelPack>\n{\n Name=level01\n LevelsNum=15\n}\n"
        "<LevelPack>\n{\n Name=level02\n LevelsNum=20\n}\n"
        "<LevelPack>\n{\n Name=bonus\n Type=1\n LevelsNum=6\n}\n");
    EXPECT_EQ(LevelPacks[1]->LevelPath(9), "level0209.lvl");
    EXPECT_EQ(LevelPacks[1]->LevelPath(10), "level0210.lvl");
    // 15 + 20 levels come before this pack, and index 4 is its fifth level: 35 + 5 = 40.
    EXPECT_EQ(GlobalLevelNumber(LevelPacks[2].get(), 4), 40);
    EXPECT_EQ(TotalLevelCount(), 41);
    LevelPack stray;
    // A pack that is not in the list comes after all the others and gets their total, 15 + 20 + 6
    // = 41.
    EXPECT_EQ(GlobalLevelNumber(&stray, 0), 41);
    EXPECT_TRUE(LevelPacks[0]->ContainsLevel("level0115.lvl"));
    EXPECT_FALSE(LevelPacks[0]->ContainsLevel("level0116.lvl"));
    EXPECT_FALSE(LevelPacks[0]->ContainsLevel("Level0101.lvl"));
    // The level number must have two digits.
    EXPECT_FALSE(LevelPacks[0]->ContainsLevel("level011.lvl"));
    std::string next;
    // level01 and level02 are taken and bonus does not use up a number, so the next name begins
    // with level03.
    NextUserPackLevelName(next);
    EXPECT_EQ(next, "level0301.lvl");
    EXPECT_TRUE(IsNextUserPackLevel("level0301.lvl"));
}

TEST_F(LevelPackTest, SplitAndLocateLevelPaths) {
    LoadPacks("<LevelPack>\n{\n Name=level03\n LevelsNum=12\n}\n");
    std::string name;
    int index = 0;
    // The two digits before the extension are the level, turned into an index from 0: 12 gives 11.
    // What stands before them is the pack's name.
    SplitLevelPath("level0312.lvl", name, index);
    EXPECT_EQ(name, "level03");
    EXPECT_EQ(index, 11);
    // Starts at a value that is no valid answer here, so a result that was not written would show.
    int pack = 5;
    LocateLevel("level0312.lvl", pack, index);
    EXPECT_EQ(pack, 0);
    LocateLevel("level0904.lvl", pack, index);
    EXPECT_EQ(pack, -1);
    // The index is filled in even when the pack is unknown.
    EXPECT_EQ(index, 3);
}

TEST_F(LevelPackTest, AbsurdLevelCountKeepsTheTablesBounded) {
    LoadPacks("<LevelPack>\n{\n Name=level01\n LevelsNum=2000000000\n}\n");
    EXPECT_EQ(LevelPacks[0]->MoneyRewards.size(), size_t(MaxPackLevels));
    // This is the first index past the limited table, so it gives the fixed 1; a row inside it
    // would give 0, as there is no map file.
    EXPECT_EQ(GetMoneyReward(0, MaxPackLevels, 1), 1);
}

}  // namespace
