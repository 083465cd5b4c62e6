/*
 * Checks the list of level codes kept for each pack: what the codes mean, how they add up to
 * stars, and how they survive saving, loading and a change of packs. Code 0 is a locked level, 1
 * an open one without stars, and 2 to 4 stand for one to three stars. Records live in
 * SettingsInstance.Progress and packs in LevelPacks, matched by name. CreateLevelPackProgress
 * brings the two together, so the packs must be there before it runs.
 */
#include "game/progress/LevelPackProgress.h"

#include "engine/core/DescFile.h"
#include "engine/core/DescWriter.h"
#include "tests/game/progress/ProgressFixture.h"

namespace {

class LevelPackProgressTest : public ProgressTest {
protected:
    // Type 0 is a map pack; a pack added with type 1 is used below as one that gets no record.
    void AddPack(const char* name, int levels, int type = 0) {
        auto pack = std::make_unique<LevelPack>();
        pack->Name = name;
        pack->LevelsNum = levels;
        pack->Type = type;
        LevelPacks.push_back(std::move(pack));
    }
    // The list is replaced whole, so its length is the number of codes given, whatever LevelPacks
    // holds.
    LevelPackProgress Codes(std::vector<int> codes) {
        LevelPackProgress record("level01", 0);
        record.Progress = std::move(codes);
        return record;
    }
};

TEST_F(LevelPackProgressTest, CodesTellFrontierStarsAndOpenness) {
    const LevelPackProgress record = Codes({4, 2, 1, 0});
    EXPECT_FALSE(record.AllOpen());
    EXPECT_FALSE(record.IsFrontier(0));
    // The next level is open already: not the frontier, so a replay opens nothing.
    EXPECT_FALSE(record.IsFrontier(1));
    // Open but without stars: the level after it is locked, yet this one has not been finished.
    EXPECT_FALSE(record.IsFrontier(2));
    // Finished, with a locked level behind it: this is what makes a frontier.
    EXPECT_TRUE(Codes({4, 2, 0, 0}).IsFrontier(1));
    // Indices just past the end and below zero answer false.
    EXPECT_FALSE(record.IsFrontier(4));
    EXPECT_FALSE(record.IsFrontier(-1));
    // Starts with a 1 to show that CountStars adds to the array and does not clear it. Code 2
    // raises the first count to 2, code 4 raises the third to 1, and codes 1 and 0 add nothing.
    int counts[3] = {1, 0, 0};
    record.CountStars(counts);
    EXPECT_EQ(counts[0], 2);
    EXPECT_EQ(counts[1], 0);
    EXPECT_EQ(counts[2], 1);

    const LevelPackProgress done = Codes({3, 3});
    // The last level has no next one to be locked and still counts as the frontier once finished.
    EXPECT_TRUE(done.IsFrontier(1));
    EXPECT_TRUE(done.AllOpen());
    // An empty list has no locked level, so it counts as all open.
    EXPECT_TRUE(Codes({}).AllOpen());
}

TEST_F(LevelPackProgressTest, StarsAreCountedPerPackAndOverall) {
    SettingsInstance.Progress.push_back(std::make_unique<LevelPackProgress>(Codes({4, 2, 1, 0})));
    auto second = std::make_unique<LevelPackProgress>("level02", 0);
    // Assigned directly, so the limits applied when a file is read do not touch these codes.
    second->Progress = {3, 2147483647, 2147483647};
    SettingsInstance.Progress.push_back(std::move(second));
    EXPECT_EQ(CountPackStars("level01"), 4);
    EXPECT_EQ(CountPackStars("missing"), 0);
    // A damaged file's codes cannot overflow the sum.
    EXPECT_EQ(CountPackStars("level02"), 2147483647);
    // The total has the same ceiling: 4 stars from the first pack on top of a full sum still give
    // the largest int.
    EXPECT_EQ(CountAllStars(), 2147483647);
}

TEST_F(LevelPackProgressTest, SaveAndLoadRoundTrip) {
    LevelPackProgress record = Codes({4, 3, 1, 0, 0});
    DescWriter writer;
    record.Save(writer);
    EXPECT_EQ(writer.GetText(), "Name=level01\nProgress={ 4, 3, 1, 0, 0 }\n");
    LevelPackProgress back;
    back.Load(DescFile(writer.GetText()));
    EXPECT_EQ(back.Name, "level01");
    EXPECT_EQ(back.Progress, record.Progress);
}

// A damaged or edited file can hold any code: read, it is locked below 0 and three stars above 4,
// so the map's star counter and the star achievements never count more than three a level.
TEST_F(LevelPackProgressTest, CodesOutOfRangeReadAsTheNearestCode) {
    // Stars are counted after the codes are limited. In the first case 9, -4, 99, 3, 1, 0 become
    // 4, 0, 4, 3, 1, 0, which is 3 + 0 + 3 + 2 + 0 + 0 = 8.
    const struct {
        const char* text;
        std::vector<int> codes;
        int stars;
    } cases[] = {
        {"Progress={ 9, -4, 99, 3, 1, 0 }", {4, 0, 4, 3, 1, 0}, 8},
        {"Progress={ 2147483647, -2147483648 }", {4, 0}, 3},
        {"Progress={ 5, 4, 2 }", {4, 4, 2}, 7},
        {"Progress={ 4, 3, 2, 1, 0 }", {4, 3, 2, 1, 0}, 6},
    };
    for (const auto& c : cases) {
        // Each case needs an empty progress list, since exactly one record is expected after
        // loading.
        ResetState();
        LoadLevelPackProgress(DescFile(std::string("Name=level01\n") + c.text + "\n"));
        ASSERT_EQ(SettingsInstance.Progress.size(), 1u) << c.text;
        EXPECT_EQ(SettingsInstance.Progress[0]->Progress, c.codes) << c.text;
        EXPECT_EQ(CountPackStars("level01"), c.stars) << c.text;
        EXPECT_EQ(CountAllStars(), c.stars) << c.text;
    }
}

TEST_F(LevelPackProgressTest, CreateAddsMapPacksAndOpensTheFirstLevel) {
    AddPack("level01", 3);
    AddPack("bonus", 6, 1);
    AddPack("level02", 2);
    auto kept = std::make_unique<LevelPackProgress>("level02", 0);
    kept->Progress = {2};
    SettingsInstance.Progress.push_back(std::move(kept));
    // No pack has this name. The record is kept all the same, so the player's progress in it is
    // not lost.
    auto stale = std::make_unique<LevelPackProgress>("retired", 1);
    SettingsInstance.Progress.push_back(std::move(stale));
    CreateLevelPackProgress();
    // Records already present keep their places and new ones go to the end, which is why level01
    // comes last although its pack is first.
    ASSERT_EQ(SettingsInstance.Progress.size(), 3u);
    EXPECT_EQ(SettingsInstance.Progress[0]->Name, "level02");
    // Shorter than its pack: extended with locked levels.
    EXPECT_EQ(SettingsInstance.Progress[0]->Progress, (std::vector<int>{2, 0}));
    EXPECT_EQ(SettingsInstance.Progress[1]->Name, "retired");
    EXPECT_EQ(SettingsInstance.Progress[2]->Name, "level01");
    // Only the first level of the first pack starts open; the rest are locked.
    EXPECT_EQ(SettingsInstance.Progress[2]->Progress, (std::vector<int>{1, 0, 0}));
    EXPECT_EQ(FindLevelPackProgress("bonus"), nullptr);
}

// A content update that added levels to a pack: its record is extended with locked levels, so
// it no longer reads as all open; the first pack's first level is still opened.
TEST_F(LevelPackProgressTest, ShortRecordsAreExtendedToTheirPack) {
    // The packs have 6 and 4 levels. Records are only ever lengthened here: one with more codes
    // than its pack keeps them all.
    const struct {
        const char* what;
        const char* pack;
        std::vector<int> codes;
        std::vector<int> expected;
    } cases[] = {
        {"first pack, all open", "level01", {2, 3, 2}, {2, 3, 2, 0, 0, 0}},
        {"first pack, empty", "level01", {}, {1, 0, 0, 0, 0, 0}},
        {"second pack, short", "level02", {4, 1}, {4, 1, 0, 0}},
        {"second pack, whole", "level02", {2, 2, 2, 1}, {2, 2, 2, 1}},
        {"second pack, longer", "level02", {2, 2, 2, 2, 2}, {2, 2, 2, 2, 2}},
    };
    for (const auto& c : cases) {
        ResetState();
        AddPack("level01", 6);
        AddPack("level02", 4);
        auto record = std::make_unique<LevelPackProgress>(c.pack, 0);
        record->Progress = c.codes;
        SettingsInstance.Progress.push_back(std::move(record));
        CreateLevelPackProgress();
        // Looked up by name, because the call also adds a record for the other pack.
        ASSERT_NE(FindLevelPackProgress(c.pack), nullptr) << c.what;
        EXPECT_EQ(FindLevelPackProgress(c.pack)->Progress, c.expected) << c.what;
        // Checked only for records that grew, since those now end in a locked level.
        EXPECT_FALSE(c.expected.size() > c.codes.size() && FindLevelPackProgress(c.pack)->AllOpen())
            << c.what;
    }
}

TEST_F(LevelPackProgressTest, NameThatCouldBreakTheFileIsCleanedOnSave) {
    LevelPackProgress record = Codes({1});
    // The brace and the line break would end the value or its block early, and the double slash
    // would start a comment. The first two are dropped and the slashes become one, while the angle
    // brackets stay.
    record.Name = "level01}\n<Money>//x";
    DescWriter writer;
    record.Save(writer);
    // Read back through the parser, to show that the list after the name is still intact.
    DescFile doc(writer.GetText());
    std::string name;
    ASSERT_TRUE(doc.GetString("Name", name));
    EXPECT_EQ(name, "level01<Money>/x");
    std::vector<int> codes;
    ASSERT_TRUE(doc.GetIntList("Progress", codes));
    EXPECT_EQ(codes, (std::vector<int>{1}));
}

}  // namespace
