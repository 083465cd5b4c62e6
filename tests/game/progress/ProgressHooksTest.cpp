/*
 * Exercises the hook tables through which the field, the game scene, the engine and the loading
 * code reach the progression. The fixture first registers counting field hooks and then installs
 * the progression over them, so an event sent through GetFieldHooks lands in StatisticsInstance
 * and in the wrapped object. Tests call the tables as outside code would and read the outcome from
 * the global settings, statistics and timers, or from the save folder.
 */
#include "game/progress/ProgressHooks.h"

#include "engine/ui/GameHooks.h"
#include "game/field/FieldHooks.h"
#include "game/level/GameSceneHooks.h"
#include "game/progress/LoadingSteps.h"
#include "tests/game/progress/ProgressFixture.h"

namespace {

// Stands for the scene's effect hooks that the progression wraps.
struct EffectHooks : FieldHooks {
    int chains = 0;
    int toggles = 0;
    void OnChain(int, const int*) override { ++chains; }
    void ReleaseActionToggle() override { ++toggles; }
};

class ProgressHooksTest : public ProgressTest {
protected:
    void SetUp() override {
        ProgressTest::SetUp();
        // Registered before the install, because the install wraps whatever hooks are in place at
        // that moment.
        SetFieldHooks(&effects);
        InstallProgressHooks();
    }
    void TearDown() override {
        // The global hook pointer is dropped while effects still exists, since effects dies with
        // the fixture.
        SetFieldHooks(nullptr);
        ProgressTest::TearDown();
    }
    EffectHooks effects;
};

TEST_F(ProgressHooksTest, FieldEventsReachStatisticsAndTheWrappedHooks) {
    int counts[10] = {};
    GetFieldHooks().OnChain(7, counts);
    GetFieldHooks().ReleaseActionToggle();
    GetFieldHooks().OnTurnScore(4200, 7);
    GetFieldHooks().OnObstacleDestroyed(1);
    GetFieldHooks().OnInGameActionUsed(2);
    EXPECT_EQ(StatisticsInstance.Chains[7], 1);
    EXPECT_EQ(effects.chains, 1);
    EXPECT_EQ(effects.toggles, 1);
    EXPECT_EQ(StatisticsInstance.ScorePerTurn[4], 1);
    EXPECT_EQ(StatisticsInstance.Obstacles[1], 1);
    EXPECT_EQ(StatisticsInstance.LevelActionCounts[2], 1);
}

// SetUp has installed once already, so a second layer around the first would count this chain
// twice.
TEST_F(ProgressHooksTest, InstallingTwiceDoesNotCountTwice) {
    InstallProgressHooks();
    int counts[10] = {};
    GetFieldHooks().OnChain(5, counts);
    EXPECT_EQ(StatisticsInstance.Chains[5], 1);
    EXPECT_EQ(effects.chains, 1);
}

TEST_F(ProgressHooksTest, GoldForActionsIsSpentAndSaved) {
    SettingsInstance.Money[ResourceKind::Gold] = 120;
    GetFieldHooks().SpendGold(100);
    EXPECT_EQ(GetMoney(ResourceKind::Gold), 20);
    EXPECT_EQ(StatisticsInstance.MoneySpent[ResourceKind::Gold], 100);
    EXPECT_NE(ReadSave("settings.txt").find("Money={ 0, 20,"), std::string::npos);
}

TEST_F(ProgressHooksTest, LevelStartTakesEnergyEvenAtZeroAndStartsTheTimer) {
    SettingsInstance.Money[ResourceKind::Energy] = 0;
    GameSceneHookTable.takeLevelStartEnergy();
    EXPECT_EQ(GetMoney(ResourceKind::Energy), 0);
    // The spent counter grows by 1 even when the balance is 0 and has nothing to give.
    EXPECT_EQ(StatisticsInstance.MoneySpent[ResourceKind::Energy], 1);
    EXPECT_EQ(EnergyRefillTimerInstance.start.seconds, Now());
    Now() += 100;
    SettingsInstance.Money[ResourceKind::Energy] = 3;
    GameSceneHookTable.takeLevelStartEnergy();
    EXPECT_EQ(GetMoney(ResourceKind::Energy), 2);
    // The timer is already running, so a second level start 100 seconds later leaves its start
    // alone.
    EXPECT_EQ(EnergyRefillTimerInstance.start.seconds, Now() - 100);
    // An hour after the first start the frame loop's step gives one unit back.
    Now() += 3500;
    CheckEnergyRefill();
    EXPECT_EQ(GetMoney(ResourceKind::Energy), 3);
}

TEST_F(ProgressHooksTest, SettlementOfAWonLevel) {
    auto pack = std::make_unique<LevelPack>();
    pack->Name = "level01";
    pack->LevelsNum = 3;
    LevelPacks.push_back(std::move(pack));
    CreateLevelPackProgress();
    const GameSceneHooks& h = GameSceneHookTable;
    // Codes only rise: 3 then 2 leaves 3, and pack 5 does not exist, so that call is ignored.
    h.raisePackProgress(0, 0, 3);
    h.raisePackProgress(0, 0, 2);
    h.raisePackProgress(5, 0, 4);
    EXPECT_EQ(FindLevelPackProgress("level01")->Progress, (std::vector<int>{3, 0, 0}));
    EXPECT_EQ(h.openNextLevel(0, 0), "level0102.lvl");
    // The first call raised the second level from 0 to 1, so now nothing is left to open and the
    // name is empty.
    EXPECT_EQ(h.openNextLevel(0, 0), "");
    EXPECT_EQ(h.bestScore("level0101.lvl"), 0);
    h.storeScore("level0101.lvl", 900);
    EXPECT_EQ(h.bestScore("level0101.lvl"), 900);
    h.markLevelPlayed();
    EXPECT_FALSE(SettingsInstance.FirstLaunch);
    EXPECT_EQ(SettingsInstance.RateCount, 1);
    h.saveProgressFiles();
    EXPECT_NE(ReadSave("settings.txt").find("Progress={ 3, 1, 0 }"), std::string::npos);
    EXPECT_FALSE(ReadSave("statistics.txt").empty());
    EXPECT_NE(ReadSave("scores.txt").find("level0101.lvl,OfflinePlayerId,900"), std::string::npos);
    EXPECT_EQ(h.globalLevelNumber(0, 2), 3);
    EXPECT_EQ(h.levelPath(0, 2), "level0102.lvl");
}

// A count of -1 must not move, as one step up would turn it into 0.
TEST_F(ProgressHooksTest, NegativeRateCountStaysPut) {
    SettingsInstance.RateCount = -1;
    GameSceneHookTable.markLevelPlayed();
    EXPECT_EQ(SettingsInstance.RateCount, -1);
}

TEST_F(ProgressHooksTest, EngineAndLoadingSeeTheSettings) {
    SettingsInstance.CustomCursor = true;
    SettingsInstance.FullScreen = false;
    // The table holds a pointer, so it shows a value set after the hooks were installed.
    EXPECT_TRUE(*GameHookTable.customCursorOption);
    EXPECT_FALSE(LoadingHookTable.readOptions().fullScreen);
    AddTotalGameTime(16);
    EXPECT_EQ(SettingsInstance.TotalGameTime, 16);
    EXPECT_EQ(GameHookTable.getEnergy(), Gameplay.EnergyMaxValue);
    EXPECT_EQ(GameHookTable.getPackLevelsNum(0), -1);
}

}  // namespace
