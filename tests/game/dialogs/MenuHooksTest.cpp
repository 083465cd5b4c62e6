/*
 * Checks that the hook tables filled by InstallMenuHooks in the fixture's SetUp lead to the real
 * menu scenes. The tests call the hooks directly, as the loading steps, game scene, map and
 * resource bar would, and look at the scene returned or the flag changed. Comics are loaded from
 * text inside a test and destroyed in TearDown.
 */
#include "game/dialogs/MenuHooks.h"

#include "game/dialogs/AchievementScene.h"
#include "game/dialogs/AddMoneyScene.h"
#include "game/dialogs/ComicsScene.h"
#include "game/dialogs/RefillEnergyScene.h"
#include "game/dialogs/SettingsScene.h"
#include "game/level/GameScene.h"
#include "game/progress/LoadingSteps.h"
#include "game/progress/MapScene.h"
#include "tests/game/dialogs/MenuTestSupport.h"

namespace {

class MenuHooksTest : public MenuTest {
protected:
    void TearDown() override {
        DestroyComics();
        MenuTest::TearDown();
    }
};

TEST_F(MenuHooksTest, FirstLaunchGoesThroughTheFirstLevelsComic) {
    ASSERT_NE(LoadingHookTable.firstLevelScene, nullptr);
    EXPECT_EQ(LoadingHookTable.firstLevelScene("level0101.lvl"), &GameSceneInstance);
    LoadComicsText("<Comics>\n{\nLevel = level0101.lvl\nSequence = s\nCondition = 0\n}\n");
    // Starts from the opposite condition, so the last check proves that the hook itself switched
    // the scene to the comic before the level.
    ComicsSceneInstance.Condition = ComicsAfterWin;
    EXPECT_EQ(LoadingHookTable.firstLevelScene("level0101.lvl"), &ComicsSceneInstance);
    EXPECT_EQ(ComicsSceneInstance.Condition, ComicsBeforeLevel);
}

TEST_F(MenuHooksTest, LevelEndHandsOverToTheAchievementsAndTheComicAfterAWin) {
    LoadComicsText("<Comics>\n{\nLevel = level0101.lvl\nSequence = s\nCondition = 1\n}\n");
    GameSceneHooks& game = GameSceneHookTable;
    EXPECT_EQ(game.achievementScene, &AchievementSceneInstance);
    // The comic names level0101 alone, so finishing level0102 finds nothing to show.
    EXPECT_FALSE(game.prepareComicsAfterLevel("level0102.lvl"));
    EXPECT_TRUE(game.prepareComicsAfterLevel("level0101.lvl"));
    EXPECT_EQ(ComicsSceneInstance.Condition, ComicsAfterWin);
    AchievementSceneInstance.AfterLevel = false;
    game.setAchievementAfterLevel();
    EXPECT_TRUE(AchievementSceneInstance.AfterLevel);
    // The scene is a global that outlives the test, so the flag is put back.
    AchievementSceneInstance.AfterLevel = false;
}

TEST_F(MenuHooksTest, ResourceBarOpensTheShopOnTheTabOfItsButton) {
    EXPECT_EQ(GameHookTable.shopScene, &AddMoneySceneInstance);
    EXPECT_EQ(GameHookTable.refillEnergyScene, &RefillEnergySceneInstance);
    // Both values are tried, so a hook that ignored its argument would fail one of the checks.
    GameHookTable.setShopGoldTab(false);
    EXPECT_FALSE(AddMoneySceneInstance.GoldTab);
    GameHookTable.setShopGoldTab(true);
    EXPECT_TRUE(AddMoneySceneInstance.GoldTab);
    EXPECT_EQ(MapSceneHookTable.settingsScene, &SettingsSceneInstance);
    EXPECT_EQ(MapSceneHookTable.achievementScene, &AchievementSceneInstance);
}

}  // namespace
