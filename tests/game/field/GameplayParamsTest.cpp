/*
 * Checks how gameplay settings are loaded, how boosters move the indices into their value lists,
 * and what the lookup helpers return for odd input. Everything works on the global Gameplay: a
 * list holds the possible values and its index selects the one in force. Boosters change only
 * indices and factors, and ResetIndices takes those back, so a test that applies several booster
 * sets must reset between them. Random choices are pinned with SetRandState.
 */
#include <algorithm>

#include "MatchTestSupport.h"
#include "engine/core/FileSystem.h"
#include "tests/support/TempDir.h"

namespace {

// A snapshot of seven indices. The field order is also the order of the braces in Current and in
// the expected tables, so all of them must change together. After a reset the first three are -1,
// which selects no entry, and the other four are 0.
struct Indices {
    int wildcard, bomb, lightning, bombChain, bombBonus, tilesPerBomb, scorePerWildcard;
    bool operator==(const Indices& o) const {
        return wildcard == o.wildcard && bomb == o.bomb && lightning == o.lightning &&
               bombChain == o.bombChain && bombBonus == o.bombBonus && tilesPerBomb == o.tilesPerBomb &&
               scorePerWildcard == o.scorePerWildcard;
    }
};

// Lets the test framework print a mismatch as readable numbers instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Indices& i) {
    return out << i.wildcard << "/" << i.bomb << "/" << i.lightning << "/" << i.bombChain << "/"
               << i.bombBonus << "/" << i.tilesPerBomb << "/" << i.scorePerWildcard;
}

Indices Current() {
    const GameplayParams& g = Gameplay;
    return {g.WildcardAtStart.index, g.BombAtStart.index,  g.LightningAtStart.index, g.BombChain.index,
            g.BombBonus.index,       g.TilesPerBomb.index, g.ScorePerWildcard.index};
}

struct BoosterCase {
    uint32_t seed;  // the first draw is Rand() % 4 for FROM_FRIENDS
    // Must not be empty, as the failure message reads its first element.
    std::vector<int> boosters;
    Indices expected;
};

TEST_F(MatchTest, ApplyBoostersInListOrder) {
    using B = BoosterType;
    // The two RAINBOW_SCORE rows hold the same pair in opposite order and end at 2 and 1, so the
    // effects are neither added up nor merged. Ids outside the known range, such as 99 and -3,
    // change nothing.
    const std::vector<BoosterCase> table = {
        {1, {B::START_2_RAINBOWS}, {1, -1, -1, 0, 0, 0, 0}},
        {1, {B::START_2_RAIN_2_FIRE, B::FIREBALL_CHAIN_5}, {1, 1, -1, 1, 0, 0, 0}},
        {1, {B::MEGA}, {-1, -1, -1, 1, 2, 2, 2}},
        {1, {B::RAINBOW_SCORE_5300, B::RAINBOW_SCORE_4500}, {-1, -1, -1, 0, 0, 0, 2}},
        {1, {B::RAINBOW_SCORE_4500, B::RAINBOW_SCORE_5300}, {-1, -1, -1, 0, 0, 0, 1}},
        {1, {B::NONE, 99, -3}, {-1, -1, -1, 0, 0, 0, 0}},
    };
    for (const BoosterCase& c : table) {
        // The indices are global and would otherwise carry over from the row before.
        GameplayParams::ResetIndices();
        SetRandState(c.seed);
        GameplayParams::ApplyBoosters(c.boosters);
        EXPECT_EQ(Current(), c.expected) << c.boosters.front();
    }
}

// FROM_FRIENDS draws one of four start packages; its place in the list decides what survives.
TEST_F(MatchTest, FromFriendsAddsToTheStartIndices) {
    using B = BoosterType;
    for (uint32_t seed = 1; seed < 30; ++seed) {
        SetRandState(seed);
        // Looks ahead at the draw the booster will make. The seed is set again before
        // ApplyBoosters, so this only matches while FROM_FRIENDS makes the first draw.
        int draw = Rand() % 4;
        // START_2_RAINBOWS leaves 1/-1/-1 and each package then adds two steps. Draw 0 lifts bomb
        // and lightning from -1 to 0, draws 1 and 2 lift the wildcard and one of those, and draw 3
        // lifts the wildcard alone from 1 to 3.
        const Indices afterRainbows[4] = {
            {1, 0, 0, 0, 0, 0, 0}, {2, -1, 0, 0, 0, 0, 0}, {2, 0, -1, 0, 0, 0, 0}, {3, -1, -1, 0, 0, 0, 0}};
        GameplayParams::ResetIndices();
        SetRandState(seed);
        GameplayParams::ApplyBoosters({B::START_2_RAINBOWS, B::FROM_FRIENDS});
        EXPECT_EQ(Current(), afterRainbows[draw]) << "seed " << seed;
        GameplayParams::ResetIndices();
        SetRandState(seed);
        // In this order START_2_RAINBOWS sets the wildcard index to 1 whatever the package had
        // added, since it assigns where FROM_FRIENDS adds.
        GameplayParams::ApplyBoosters({B::FROM_FRIENDS, B::START_2_RAINBOWS});
        EXPECT_EQ(Gameplay.WildcardAtStart.index, 1) << "seed " << seed;
    }
}

// The slowdown factor is no index, yet ResetIndices restores it to 1 as well. Resting values
// differ: ScorePerTile goes back to its first entry, while the optional LevelTimeAdd and
// WildcardAtStart go back to -1.
TEST_F(MatchTest, SlowObstaclesAndResetIndices) {
    GameplayParams::ApplyBoosters({BoosterType::SLOW_OBSTACLES_X2, BoosterType::TILE_SCORE_125});
    EXPECT_EQ(Gameplay.ObstacleSlowdownFactor, 2.0f);
    EXPECT_EQ(Gameplay.ScorePerTile.index, 1);
    GameplayParams::ResetIndices();
    EXPECT_EQ(Gameplay.ObstacleSlowdownFactor, 1.0f);
    EXPECT_EQ(Gameplay.ScorePerTile.index, 0);
    EXPECT_EQ(Gameplay.LevelTimeAdd.index, -1);
    EXPECT_EQ(Gameplay.WildcardAtStart.index, -1);
}

// The configured value limits what may be drawn: 1 or 2 allow either of the pair, 3 gives itself,
// and anything else gives 0. Fireballs do the same with 6 or 7 as the pair and 5 and 8 as fixed
// values. Twenty draws per row check that no result leaves the allowed set.
TEST_F(MatchTest, RandomBonusTypes) {
    const std::vector<std::pair<int, std::vector<int>>> lightning = {{1, {1, 2}}, {2, {1, 2}}, {3, {3}},
                                                                     {4, {0}},    {0, {0}},    {9, {0}}};
    for (const auto& row : lightning) {
        Gameplay.LightningBonus.list = {row.first};
        for (int i = 0; i < 20; ++i) {
            int type = RandomLightningType();
            EXPECT_NE(std::find(row.second.begin(), row.second.end(), type), row.second.end()) << row.first;
        }
    }
    const std::vector<std::pair<int, std::vector<int>>> fireball = {{5, {5}}, {6, {6, 7}}, {7, {6, 7}},
                                                                    {8, {8}}, {4, {0}},    {1, {0}}};
    for (const auto& row : fireball) {
        Gameplay.BombBonus.list = {row.first};
        for (int i = 0; i < 20; ++i) {
            int type = RandomFireballType();
            EXPECT_NE(std::find(row.second.begin(), row.second.end(), type), row.second.end()) << row.first;
        }
    }
    Gameplay.BombBonus.index = 1;
    EXPECT_EQ(RandomFireballType(), 0) << "index outside the list";
    Gameplay.LightningBonus.list.clear();
    EXPECT_EQ(RandomLightningType(), 0);
}

// The flag doubles the wait of request 1 from two hours to four. Request 3 has no entry and gives
// 0.
TEST_F(MatchTest, RequestCooldownsWithTheDefaults) {
    EXPECT_EQ(GetRequestCooldownSeconds(0, false), 3600);
    EXPECT_EQ(GetRequestCooldownSeconds(1, false), 7200);
    EXPECT_EQ(GetRequestCooldownSeconds(1, true), 14400);
    EXPECT_EQ(GetRequestCooldownSeconds(2, true), 3600);
    EXPECT_EQ(GetRequestCooldownSeconds(3, false), 0);
}

TEST_F(MatchTest, BoosterTutorialLevelsByExactName) {
    Gameplay.BoosterTutorialLevel = {"level0103.lvl", "level0205.lvl"};
    // The result is the place in the list counted from 1, which keeps 0 free for a name that is
    // not found. Case matters.
    EXPECT_EQ(FindBoosterTutorialLevel("level0205.lvl"), 2);
    EXPECT_EQ(FindBoosterTutorialLevel("LEVEL0205.lvl"), 0);
    EXPECT_EQ(FindBoosterTutorialLevel(""), 0);
}

TEST_F(MatchTest, ShortOrMissingListsFallBackSafely) {
    EXPECT_EQ(SelectedTilesMultiplierFor(5), 1.0f);
    Gameplay.SelectedTilesMultiplier = {0.5f, 1.0f, 1.5f};
    // The argument indexes the list directly, so 1 gives the second entry, and 9 runs past the end
    // and takes the last one.
    EXPECT_EQ(SelectedTilesMultiplierFor(1), 1.0f);
    EXPECT_EQ(SelectedTilesMultiplierFor(9), 1.5f);
    Gameplay.InGameActionPrice = {10, 20, 30};
    // Action 1 costs 0 although its list entry is 20. Actions 3 and 5 lie beyond this short list,
    // and 6 and -1 get 0 as well.
    const std::vector<std::pair<int, int>> prices = {{0, 10}, {1, 0}, {2, 30}, {3, 0},
                                                     {5, 0},  {6, 0}, {-1, 0}};
    for (const auto& row : prices) EXPECT_EQ(InGameActionPriceFor(row.first), row.second) << row.first;
    IntListParam divisor;
    // An empty list gives the fallback passed in, but a listed zero or negative value gives 0. A
    // caller therefore has to test for 0 before dividing.
    EXPECT_EQ(BonusDivisor(divisor, 519), 519);
    divisor.list = {0};
    EXPECT_EQ(BonusDivisor(divisor, 519), 0);
    divisor.list = {-6};
    EXPECT_EQ(BonusDivisor(divisor, 519), 0);
    divisor.list = {6};
    EXPECT_EQ(BonusDivisor(divisor, 519), 6);
}

TEST_F(MatchTest, GameplayFileReplacesListsAndKeepsDefaults) {
    GameplayParams::LoadFromText(
        "ScorePerTile = 50, 125\nSelectedTilesMultiplier = 0, 0, 0, 1.0, 1.2\nLevelTimeAdd = 10\n"
        "EndLevelBonusTimeStep = \nEndLevelBonusScoreStep = 750\nInGameActionPrice = 1,2,3,4,5,6\n"
        "ExtraMovesValue = 7x\nRemotePushCooldown = 0.5\nBoosterTutorialLevel = a.lvl, b.lvl\n"
        "BoosterFromFriendsRefillTime = 24, 48\nInGameActionTutorialLevel = 9\n");
    EXPECT_EQ(Gameplay.ScorePerTile.list, (std::vector<int>{50, 125}));
    EXPECT_EQ(Gameplay.ScorePerTile.index, 0);
    EXPECT_EQ(Gameplay.SelectedTilesMultiplier.size(), 5u);
    // Loading fills the list but selects nothing; the index stays at -1 until a booster moves it.
    EXPECT_EQ(Gameplay.LevelTimeAdd.index, -1);
    // A key with nothing after the equals sign keeps its default.
    EXPECT_EQ(Gameplay.EndLevelBonusTimeStep, 2.0f);
    EXPECT_EQ(Gameplay.EndLevelBonusScoreStep, 750);
    EXPECT_EQ(Gameplay.InGameActionPrice.size(), 6u);
    // The number is read up to the first character that does not fit, so "7x" gives 7.
    EXPECT_EQ(Gameplay.ExtraMovesValue, 7);
    EXPECT_EQ(Gameplay.ExtraTimeValue, 15);
    EXPECT_EQ(Gameplay.RemotePushCooldown, 0.5f);
    EXPECT_EQ(Gameplay.BoosterTutorialLevel, (std::vector<std::string>{"a.lvl", "b.lvl"}));
    EXPECT_EQ(Gameplay.BoosterFromFriendsRefillTime, (std::vector<float>{24.0f, 48.0f}));
    EXPECT_EQ(Gameplay.InGameActionTutorialLevel, 9);
    EXPECT_EQ(Gameplay.EnergyMaxValue, 5);
}

TEST_F(MatchTest, MissingGameplayFileKeepsEveryDefault) {
    TempDir data;
    TempDir save;
    FileSystemInstance.Init(data.Path(), save.Path());
    // The data folder is still empty, so Load reports failure and leaves the defaults alone.
    EXPECT_FALSE(GameplayParams::Load("gameplay.desc"));
    EXPECT_TRUE(Gameplay.ScorePerTile.list.empty());
    EXPECT_EQ(Gameplay.ExtraMovesInGamePrice, 100);
    std::string text = "ExtraMovesInGamePrice = 250\n";
    // Load expects the file in scrambled form, while LoadFromText in the test above takes plain
    // text.
    ScrambleText(text);
    data.Write("gameplay.desc", text);
    FileSystemInstance.Init(data.Path(), save.Path());
    EXPECT_TRUE(GameplayParams::Load("gameplay.desc"));
    EXPECT_EQ(Gameplay.ExtraMovesInGamePrice, 250);
}

}  // namespace
