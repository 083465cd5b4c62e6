/*
 * Drives the game scene together with the field, the level and the hooks around them, and compares
 * what the fixture's log recorded with what is expected. A typical test loads a level from key
 * text, starts the scene, pumps it to a field state or forces one, then sends pointer events or
 * releases the scene. Scene, field, level and gameplay parameters are shared globals, so
 * parameters and level must be set before the scene starts. Scene changes take two steps: a switch
 * first sets PendingScene, and PerformPendingSwitch carries it out. The later part replays one
 * stretch of play with and without a button press and compares the outcomes.
 */
#include "GameSceneTestSupport.h"
#include "engine/core/StringUtils.h"
#include "engine/graphics/NullRenderer.h"
#include "engine/graphics/Texture.h"
#include "engine/graphics/TextureManager.h"
#include "engine/ui/Button.h"

namespace {

using S = FieldState;

TEST_F(GameSceneTest, LevelStartTakesOneEnergyUnitAndStartsTheFieldInIntro) {
    LoadTestLevel("FullMoves = 10\nCompleteScore = 100");
    // With no energy left the hook must still be asked exactly once, and the start goes through.
    log.energy = 0;
    StartScene();
    ASSERT_EQ(CurrentScene, &GameSceneInstance);
    ASSERT_NE(CurrentField, nullptr);
    EXPECT_EQ(CurrentField->State, S::Intro);
    EXPECT_EQ(std::count(log.calls.begin(), log.calls.end(), "takeEnergy"), 1);
    // A level starts also without energy.
    EXPECT_EQ(log.energy, 0);
    // Only the relative order counts here: the unit is taken, then the statistics are cleared, and
    // after that the achievements are initialised.
    EXPECT_LT(IndexOf("takeEnergy"), IndexOf("clearLevelStatistics"));
    EXPECT_LT(IndexOf("clearLevelStatistics"), IndexOf("initAchievements"));
    EXPECT_EQ(log.events.front(), (std::vector<int>{8, 1, 0}));
    EXPECT_EQ(GameMusicCounter, 2);
}

TEST_F(GameSceneTest, TheFireballTutorialRunsOnItsLevelOnly) {
    // Both tutorial levels are set to 2 and the level number is made to match before the start,
    // because the stage and the flag are checked straight after StartScene.
    Gameplay.InGameActionFireballTutorialLevel = 2;
    Gameplay.InGameActionTutorialLevel = 2;
    LoadTestLevel("FullMoves = 10\nCompleteScore = 100");
    levelNumber = 2;
    StartScene();
    EXPECT_EQ(CurrentField->ActionTutorialStage, 0);
    EXPECT_TRUE(CurrentField->ActionTutorial);
}

TEST_F(GameSceneTest, MovesReachTheFieldOnlyInPlayWhileAPressIsHeld) {
    LoadTestLevel("FullMoves = 10\nCompleteScore = 100");
    StartScene();
    GameScene& scene = GameSceneInstance;
    // Intro: the press reaches the field, which starts no chain, and moves are kept from it.
    PointF a = CellPoint(0, 0), b = CellPoint(1, 1), c = CellPoint(2, 2);
    scene.OnMouseDown(a.x, a.y);
    scene.OnMouseMove(b.x, b.y);
    EXPECT_EQ(CurrentField->CountMarked(true), 0);
    // The press is let go while the field is still in Intro, so the next move arrives in Play with
    // no press behind it.
    scene.OnMouseUp(b.x, b.y);
    ASSERT_TRUE(RunUntil(S::Play));
    // A move without a press does nothing.
    scene.OnMouseMove(b.x, b.y);
    EXPECT_EQ(CurrentField->CountMarked(true), 0);
    scene.OnMouseDown(a.x, a.y);
    scene.OnMouseMove(b.x, b.y);
    // The press marks cell 0,0 and the move adds 1,1, so a diagonal step joins the chain and the
    // count is 2.
    EXPECT_EQ(CurrentField->CountMarked(true), 2);
    // Outside Play the held press no longer extends the chain.
    CurrentField->State = S::ResolveChain;
    // The state is forced while the press stays held. The same move sent again after the return to
    // Play brings the count to 3, which shows that the press survived and only the state kept the
    // move out.
    scene.OnMouseMove(c.x, c.y);
    EXPECT_EQ(CurrentField->CountMarked(true), 2);
    CurrentField->State = S::Play;
    scene.OnMouseMove(c.x, c.y);
    EXPECT_EQ(CurrentField->CountMarked(true), 3);
    // Releasing with three chips marked ends the press and hands the chain over for resolving.
    scene.OnMouseUp(c.x, c.y);
    EXPECT_FALSE(CurrentField->PointerDown);
    EXPECT_EQ(CurrentField->State, S::ResolveChain);
}

TEST_F(GameSceneTest, RightButtonCancelsTheChainBeingDrawn) {
    LoadTestLevel("FullMoves = 10\nCompleteScore = 100");
    StartScene();
    ASSERT_TRUE(RunUntil(S::Play));
    GameScene& scene = GameSceneInstance;
    PointF a = CellPoint(0, 0), b = CellPoint(1, 1), c = CellPoint(2, 2);
    scene.OnMouseDown(a.x, a.y);
    scene.OnMouseMove(b.x, b.y);
    scene.OnMouseMove(c.x, c.y);
    ASSERT_EQ(CurrentField->CountMarked(true), 3);
    // Cancelling must drop the held press, the marks and the mesh of the drawn chain together;
    // anything left behind would still be there for the release that follows.
    scene.OnRightButton();
    EXPECT_FALSE(CurrentField->PointerDown);
    EXPECT_EQ(CurrentField->CountMarked(true), 0);
    EXPECT_TRUE(CurrentField->SelectionMesh.empty());
    // The button is still physically down after a cancel, so its release arrives later. It must
    // find no chain: the field stays in Play and no move is spent.
    scene.OnMouseUp(c.x, c.y);
    EXPECT_EQ(CurrentField->State, S::Play);
    EXPECT_EQ(LevelInstance.MovesUsed, 0);
}

TEST_F(GameSceneTest, TheLevelClockStandsStillUntilPlay) {
    LoadTestLevel("FullTime = 60\nCompleteScore = 100");
    StartScene();
    // Getting this far takes several updates, yet none of them may count towards the level's time.
    ASSERT_TRUE(RunUntil(S::Countdown));
    EXPECT_EQ(LevelInstance.TimeUsed, 0.0f);
    ASSERT_TRUE(RunUntil(S::Play));
    // Two updates in Play give 0.032 s, that is 16 ms each. The update that entered Play adds
    // nothing, and the tolerance only covers float rounding.
    GameSceneInstance.Update();
    GameSceneInstance.Update();
    EXPECT_NEAR(LevelInstance.TimeUsed, 0.032f, 1e-4f);
}

// The level-start panel and its mode icons are drawn only before play: once the field is past
// them they are freed, while the tutorial panel stays.
TEST_F(GameSceneTest, TheLevelStartPanelIsFreedOnceTheFieldIsPastIt) {
    // The textures need an active renderer to get an id. It is a local object, so ActiveRenderer
    // has to be cleared before the test returns.
    NullRenderer renderer;
    ActiveRenderer = &renderer;
    LoadTestLevel("FullTime = 60\nCompleteScore = 100");
    StartScene();
    const struct {
        const char* name;
        const char* texture;
        bool keptInPlay;
    } panels[] = {
        {"ls_mount", "panel_goal.png", false},
        {"ls_game_mode_mount", "panel_mode.png", false},
        {"ls_game_timemode_0", "timemode_0.png", false},
        {"ls_tutorial_mount", "panel_tutorial.png", true},
    };
    std::vector<Texture*> textures;
    for (const auto& panel : panels) {
        Texture* texture = GetOrCreateTexture(panel.texture);
        const uint8_t pixel[4] = {255, 255, 255, 255};
        // A rendererId other than -1 stands for a live texture in the checks below, and -1 for a
        // freed one.
        texture->rendererId =
            renderer.CreateTexture(1, 1, pixel, PixelFormat::RGBA, TextureWrap::Clamp, false);
        AddControl(panel.name, RectF(0, 0, 10, 10));
        // AddControl has just appended the control, so the last entry of the layout is the one to
        // receive the texture.
        GameSceneInstance.layout.controls.back().texture = texture;
        textures.push_back(texture);
    }
    // Neither state before play may free anything, so all four textures are checked after drawing
    // the overlay in each of them.
    for (S state : {S::LevelGoal, S::Countdown}) {
        ASSERT_TRUE(RunUntil(state));
        GameSceneInstance.DrawOverlay();
        for (size_t i = 0; i < textures.size(); ++i) EXPECT_NE(textures[i]->rendererId, -1) << panels[i].name;
    }
    ASSERT_TRUE(RunUntil(S::Play));
    GameSceneInstance.DrawOverlay();
    for (size_t i = 0; i < textures.size(); ++i)
        EXPECT_EQ(textures[i]->rendererId != -1, panels[i].keptInPlay) << panels[i].name;
    // The layout's controls point at these textures, so they go first. The textures are then
    // destroyed while the renderer that issued their ids is still active.
    GameSceneInstance.layout.controls.clear();
    DestroyTextures();
    ActiveRenderer = nullptr;
}

// One finished level and the scene that should follow it. An achievement, newly pending or still
// waiting, goes before a comic; a comic counts only after a win; with neither, the level end
// follows.
struct HandOverCase {
    const char* name;
    bool won;
    bool pendingAchievement;
    bool comic;
    // Reward ids still on the saved waiting list from an earlier cycle.
    bool waitingAchievement;
    int expected;  // 0 achievements, 1 comics, 2 level end
};

class LevelEndHandOver : public GameSceneTest, public ::testing::WithParamInterface<HandOverCase> {};

TEST_P(LevelEndHandOver, PicksTheNextSceneAndReleasesTheGameFirst) {
    const HandOverCase& c = GetParam();
    LoadTestLevel("FullMoves = 10\nCompleteScore = 100");
    StartScene();
    log.pendingAchievement = c.pendingAchievement;
    log.waitingAchievement = c.waitingAchievement;
    log.comicAfterLevel = c.comic;
    // The finished state is set by hand, so the single Update below makes the whole choice. The
    // log is cleared after the start, which makes its first entry the first call of that Update.
    CurrentField->State = c.won ? S::WonDone : S::LostDone;
    log.calls.clear();
    GameSceneInstance.Update();
    // The level's end conditions are evaluated before the list is asked.
    ASSERT_FALSE(log.calls.empty());
    EXPECT_EQ(log.calls.front(), "updateAchievements");
    // The order of this array gives the numbers in the table their meaning, so the two have to
    // change together.
    BaseScene* expected[] = {&achievements, &comics, &levelEnd};
    EXPECT_EQ(PendingScene, expected[c.expected]);
    // The next scene replaces the game and does not open over it, unlike the pause and the
    // continue offer, which get the game scene as their parent.
    EXPECT_EQ(PendingScene->Parent, nullptr);
    // Update has only chosen the scene. The switch releases the game, which is why the save and
    // the emptied element list are checked after it, along with a single initialisation of the new
    // scene.
    PerformPendingSwitch();
    EXPECT_EQ(CurrentScene, expected[c.expected]);
    EXPECT_EQ(static_cast<RecordingScene*>(CurrentScene)->inits, 1);
    EXPECT_TRUE(Called("save"));
    EXPECT_TRUE(GUIElementList::Elements().empty());
}

// The first row sets both a pending achievement and a comic to prove that the achievement goes
// first. NoComicAfterLoss sets the comic flag on a lost level and still expects the level end,
// index 2.
INSTANTIATE_TEST_SUITE_P(Table, LevelEndHandOver,
                         ::testing::Values(HandOverCase{"AchievementFirst", true, true, true, false, 0},
                                           HandOverCase{"ComicAfterWin", true, false, true, false, 1},
                                           HandOverCase{"LevelEndAfterWin", true, false, false, false, 2},
                                           HandOverCase{"NoComicAfterLoss", false, false, true, false, 2},
                                           HandOverCase{"AchievementAfterLoss", false, true, false, false, 0},
                                           HandOverCase{"WaitingRewardAfterWin", true, false, true, true, 0},
                                           HandOverCase{"WaitingRewardAfterLoss", false, false, false, true,
                                                        0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameSceneTest, WonLevelIsSettledInOrder) {
    LoadTestLevel("FullMoves = 10\nCompleteScore = 100\nSilverScore = 200\nGoldScore = 300");
    log.bestScore = 150;
    log.energy = 5;
    Gameplay.EnergyMaxValue = 5;
    StartScene();
    // Starting the scene took a unit, so energy is put back to the maximum of 5. Otherwise the new
    // best score would return a unit and add a call to the list.
    log.energy = 5;
    log.calls.clear();
    log.events.clear();
    // Using all 10 moves makes the level count as played out. The score 220 beats the stored 150
    // and lies between silver at 200 and gold at 300, hence the reward for 2.
    LevelInstance.MovesUsed = 10;
    LevelInstance.Score = 220;
    CurrentField->State = S::WonDone;
    GameSceneInstance.Update();
    PerformPendingSwitch();
    // Energy is full, so the new best score gives none back.
    std::vector<std::string> expected = {"updateAchievements",
                                         "comics? level1_1.lvl",
                                         "reward for 2",
                                         "add 1 40",
                                         "progress 0 0 3",
                                         "openNextLevel",
                                         "store level1_1.lvl 220",
                                         "playerLevel level0102.lvl",
                                         "levelEnd 220 out",
                                         "updateAchievements",
                                         "keepPendingAchievements",
                                         "markLevelPlayed",
                                         "save"};
    // The whole list is compared, so a missing, extra or moved call fails. The achievements are
    // updated twice: once when the finished state is noticed and once more during the release,
    // just before the save.
    EXPECT_EQ(log.calls, expected);
    EXPECT_FALSE(LevelInstance.EnergyReturned);
    std::vector<std::vector<int>> events = {{38, 1, 1}, {44, 1, 1}, {9, 1, 0}};
    EXPECT_EQ(log.events, events);
}

TEST_F(GameSceneTest, ANewBestScoreGivesAnEnergyUnitBackBelowTheMaximum) {
    LoadTestLevel("FullMoves = 10\nCompleteScore = 100\nSilverScore = 200\nGoldScore = 300");
    log.bestScore = 150;
    log.energy = 3;
    StartScene();
    LevelInstance.MovesUsed = 10;
    LevelInstance.Score = 40;  // raised to CompleteScore: a won level counts one star at least
    // The best score 90 lies between the raw 40 and the raised 100. The unit comes back only when
    // the score is raised before it is compared, so this value also pins that order.
    log.bestScore = 90;
    log.calls.clear();
    CurrentField->State = S::WonDone;
    // Settling belongs to Release itself: called directly, without an Update or a following scene,
    // it still gives the reward and returns the energy.
    GameSceneInstance.Release(false);
    EXPECT_TRUE(Called("reward for 1"));
    EXPECT_TRUE(Called("add 2 1"));
    EXPECT_TRUE(LevelInstance.EnergyReturned);
    EXPECT_EQ(LevelInstance.Score, 100);
}

TEST_F(GameSceneTest, LostLevelPlayedOutEarnsGoldButNoProgress) {
    LoadTestLevel("FullMoves = 10\nCompleteScore = 100\nSilverScore = 200\nGoldScore = 300");
    StartScene();
    LevelInstance.MovesUsed = 10;
    // 120 is above the complete score of 100 and below silver, so a lost level is still rewarded
    // for 1.
    LevelInstance.Score = 120;
    log.calls.clear();
    CurrentField->State = S::LostDone;
    GameSceneInstance.Release(false);
    // Compared with a won level, the progress, next level and store calls are absent and the
    // player level is reported with an empty name; the reward and the save remain.
    std::vector<std::string> expected = {"reward for 1",       "add 1 40",
                                         "playerLevel ",       "levelEnd 120 out",
                                         "updateAchievements", "keepPendingAchievements",
                                         "markLevelPlayed",    "save"};
    EXPECT_EQ(log.calls, expected);
}

TEST_F(GameSceneTest, LevelLeftWithMovesLeftGetsNothingButIsSaved) {
    LoadTestLevel("FullMoves = 10\nCompleteScore = 100");
    StartScene();
    // With 4 of 10 moves used the level is not played out. The score of 500 is well above the
    // goal, yet it earns nothing, and the level end is reported as left.
    LevelInstance.MovesUsed = 4;
    LevelInstance.Score = 500;
    log.calls.clear();
    GameSceneInstance.Release(false);
    // What a hook reached in the level is kept waiting: the next level start re-initialises it.
    std::vector<std::string> expected = {"playerLevel ",       "levelEnd 500 left",
                                         "updateAchievements", "keepPendingAchievements",
                                         "markLevelPlayed",    "save"};
    EXPECT_EQ(log.calls, expected);
}

TEST_F(GameSceneTest, OfferContinueOpensTheOfferOverTheGame) {
    LoadTestLevel("FullMoves = 10\nCompleteScore = 100");
    // The standard layout supplies the pause button, without which the check that covering reaches
    // the controls would have nothing to look at.
    AddStandardLayout();
    StartScene();
    CurrentField->State = S::OfferContinue;
    GameSceneInstance.Update();
    EXPECT_EQ(PendingScene, &continueOffer);
    EXPECT_EQ(continueOffer.Parent, &GameSceneInstance);
    PerformPendingSwitch();
    // Opening a scene over the game leaves the game loaded. Both the scene and its button are
    // marked as covered.
    EXPECT_TRUE(GameSceneInstance.covered);
    ASSERT_NE(GameSceneInstance.pauseButton, nullptr);
    EXPECT_TRUE(GameSceneInstance.pauseButton->covered);
}

TEST_F(GameSceneTest, PauseButtonOpensThePauseAndClosingItUncoversTheControls) {
    LoadTestLevel("FullMoves = 10\nCompleteScore = 100");
    AddStandardLayout();
    StartScene();
    GameScene& scene = GameSceneInstance;
    ASSERT_NE(scene.pauseButton, nullptr);
    // The point 940,50 lies on the pause button of the standard layout, and the click goes through
    // the scene as a real one would.
    scene.OnMouseDown(940, 50);
    scene.OnMouseUp(940, 50);
    EXPECT_EQ(PendingScene, &pause);
    EXPECT_EQ(pause.Parent, &scene);
    PerformPendingSwitch();
    EXPECT_TRUE(scene.pauseButton->covered);
    // Covered controls ignore presses.
    scene.pauseButton->OnMouseDown(940, 50);
    EXPECT_FALSE(scene.pauseButton->pressed);
    // A pop-up is closed by switching back to the scene beneath it. The game comes back as the
    // current scene and uncovers its controls.
    scene.SwitchTo();
    PerformPendingSwitch();
    EXPECT_EQ(CurrentScene, &scene);
    EXPECT_FALSE(scene.covered);
    EXPECT_FALSE(scene.pauseButton->covered);
}

TEST_F(GameSceneTest, ReleasedUnderAPopUpTheSceneTakesItsControlsAlong) {
    LoadTestLevel("FullMoves = 10\nCompleteScore = 100");
    AddStandardLayout();
    StartScene();
    GameScene& scene = GameSceneInstance;
    // Going back opens the same pause dialog as the button does. From here on the game is no
    // longer the current scene, although its controls are still in the element list.
    scene.OnBack();
    PerformPendingSwitch();
    ASSERT_EQ(CurrentScene, &pause);
    ASSERT_FALSE(GUIElementList::Elements().empty());
    // The pause dialog's quit: the dialog releases the game and goes to the map.
    scene.Release(false);
    EXPECT_TRUE(GUIElementList::Elements().empty());
    // The controls are gone from the list, so the scene's own pointers to them must be null; a
    // stale one would be used by the next start or update.
    EXPECT_EQ(scene.pauseButton, nullptr);
    EXPECT_EQ(scene.scoreControl, nullptr);
}

TEST_F(GameSceneTest, PressesOnButtonsAreIgnoredOnceTheLevelEnds) {
    LoadTestLevel("FullMoves = 10\nCompleteScore = 100");
    AddStandardLayout();
    StartScene();
    CurrentField->State = S::Won;
    // The click that opens the pause in an earlier test must leave no pending scene once the field
    // is in Won.
    GameSceneInstance.OnMouseDown(940, 50);
    GameSceneInstance.OnMouseUp(940, 50);
    EXPECT_EQ(PendingScene, nullptr);
}

TEST_F(GameSceneTest, ALevelOfferingOnlyGravityGetsNoActionButtons) {
    // Action 1 is gravity, which never has a button, so every slot stays null even though the
    // layout has places for buttons.
    LoadTestLevel("FullMoves = 10\nCompleteScore = 100\nInGameActions = 1");
    AddStandardLayout();
    StartScene();
    for (Button* button : GameSceneInstance.actionButtons) EXPECT_EQ(button, nullptr);
}

TEST_F(GameSceneTest, ActionButtonsTakeTheirPlacesInActionOrder) {
    // A fireball kind has to be configured, otherwise ADD_FIREBALL is not offered and its button
    // is not created.
    Gameplay.BombBonus.list = {BonusType::Fireball3x3};
    // The level lists 5 before 0, but places are handed out by action number: the shuffle, 0,
    // takes the upper one at 340 and the fireball, 5, the next at 440.
    LoadTestLevel("FullMoves = 10\nCompleteScore = 100\nInGameActions = 5, 0");
    AddStandardLayout();
    StartScene();
    Button** buttons = GameSceneInstance.actionButtons;
    ASSERT_NE(buttons[InGameAction::SHUFFLE_FIELD], nullptr);
    ASSERT_NE(buttons[InGameAction::ADD_FIREBALL], nullptr);
    EXPECT_EQ(buttons[InGameAction::SHUFFLE_FIELD]->centre.y, 340.0f);
    EXPECT_EQ(buttons[InGameAction::ADD_FIREBALL]->centre.y, 440.0f);
    EXPECT_NE(dynamic_cast<StateButton*>(buttons[InGameAction::ADD_FIREBALL]), nullptr);
}

TEST_F(GameSceneTest, DetonateShowsOnlyWithABonusAndTheBuyButtonNever) {
    Gameplay.BombBonus.list = {BonusType::Fireball3x3};
    LoadTestLevel("FullMoves = 10\nCompleteScore = 100\nInGameActions = 4, 5");
    AddStandardLayout();
    StartScene();
    GameScene& scene = GameSceneInstance;
    ASSERT_NE(scene.buyButton, nullptr);
    // Visibility is refreshed by UpdateGame, so the test calls it again after each change to the
    // field.
    scene.UpdateGame();
    EXPECT_FALSE(scene.actionButtons[InGameAction::DETONATE]->visible);
    EXPECT_TRUE(scene.actionButtons[InGameAction::ADD_FIREBALL]->visible);
    EXPECT_FALSE(scene.buyButton->visible);
    CurrentField->Cells[2][2].Bonus = BonusType::Fireball3x3;
    // From tutorial stage 2 the fireball button gives way. The same update shows DETONATE, because
    // cell 2,2 now holds a bonus.
    CurrentField->ActionTutorialStage = 2;
    scene.UpdateGame();
    EXPECT_TRUE(scene.actionButtons[InGameAction::DETONATE]->visible);
    EXPECT_FALSE(scene.actionButtons[InGameAction::ADD_FIREBALL]->visible);
    // The label is filled in although the button was found hidden above.
    EXPECT_EQ(WideToString(scene.buyButton->label), "+5");
}

TEST_F(GameSceneTest, NotEnoughGoldForAnActionOpensTheOfferAndChangesNothing) {
    // Prices are indexed by action number. SKIP_LEVEL is 3 and costs 100, more than the 50 gold
    // set below.
    Gameplay.InGameActionPrice = {100, 0, 100, 100, 100, 100};
    log.gold = 50;
    LoadTestLevel("FullMoves = 10\nCompleteScore = 100\nInGameActions = 3");
    AddStandardLayout();
    StartScene();
    ASSERT_TRUE(RunUntil(S::Play));
    // The only offered action takes the first place, so its button is found at 50,340.
    GameSceneInstance.OnMouseDown(50, 340);
    GameSceneInstance.OnMouseUp(50, 340);
    EXPECT_EQ(PendingScene, &notEnoughMoney);
    EXPECT_EQ(notEnoughMoney.Parent, &GameSceneInstance);
    // The item passed to the offer is the action number shifted by 17, which gives 20 for
    // SKIP_LEVEL.
    EXPECT_EQ(log.notEnoughMoneyItem, 17 + InGameAction::SKIP_LEVEL);
    EXPECT_EQ(CurrentField->State, S::Play);
    EXPECT_EQ(log.gold, 50);
}

TEST_F(GameSceneTest, SkipLevelEndsTheLevelAsWonWithTheCompleteScore) {
    Gameplay.InGameActionPrice = {100, 0, 100, 100, 100, 100};
    LoadTestLevel("FullMoves = 10\nCompleteScore = 100\nInGameActions = 3");
    AddStandardLayout();
    StartScene();
    ASSERT_TRUE(RunUntil(S::Play));
    GameSceneInstance.OnMouseDown(50, 340);
    GameSceneInstance.OnMouseUp(50, 340);
    EXPECT_EQ(CurrentField->State, S::Won);
    EXPECT_EQ(LevelInstance.Score, 100);
    // Skipping uses no moves, yet the level has to count as played out, since that decides whether
    // it is settled or merely left.
    EXPECT_TRUE(LevelPlayedOut());
}

TEST_F(GameSceneTest, TheFireballToggleStaysOnDuringTheFirstTutorialStages) {
    Gameplay.BombBonus.list = {BonusType::Fireball3x3};
    Gameplay.InGameActionFireballTutorialLevel = 1;
    LoadTestLevel(
        "FullMoves = 10\nCompleteScore = 100\nInGameActions = 5, 4\n"
        "Tutorial1 = -1 -1\nTutorial2 = 2 2\nTutorial3 = -1 -1\nInGameActionTutorial = 5, 5, 4");
    AddStandardLayout();
    StartScene();
    ASSERT_EQ(CurrentField->ActionTutorialStage, 0);
    Button* toggle = GameSceneInstance.actionButtons[InGameAction::ADD_FIREBALL];
    ASSERT_NE(toggle, nullptr);
    ASSERT_TRUE(RunUntil(S::TutorialStep));
    PointF at = toggle->centre;
    GameSceneInstance.OnMouseDown(at.x, at.y);
    GameSceneInstance.OnMouseUp(at.x, at.y);
    // The first click switches the toggle on, makes the field wait for a target and moves the
    // tutorial from stage 0 to 1.
    EXPECT_TRUE(toggle->highlighted);
    EXPECT_EQ(CurrentField->State, S::ChooseTarget);
    EXPECT_EQ(CurrentField->ActionTutorialStage, 1);
    // Outside the tutorial a second click would switch the toggle off and end the wait. Here it
    // must be refused, or the tutorial would lose the selection its next step needs.
    GameSceneInstance.OnMouseDown(at.x, at.y);
    GameSceneInstance.OnMouseUp(at.x, at.y);
    EXPECT_TRUE(toggle->highlighted);
}

TEST_F(GameSceneTest, APressTheToggleTookNeverReachesAFreeTutorialStep) {
    Gameplay.BombBonus.list = {BonusType::Fireball3x3};
    Gameplay.InGameActionFireballTutorialLevel = 1;
    LoadTestLevel(
        "FullMoves = 10\nCompleteScore = 100\nInGameActions = 5, 4\n"
        "Tutorial1 = -1 -1\nTutorial2 = 2 2\nTutorial3 = -1 -1\nInGameActionTutorial = 5, 5, 4");
    AddStandardLayout();
    StartScene();
    Button* toggle = GameSceneInstance.actionButtons[InGameAction::ADD_FIREBALL];
    ASSERT_NE(toggle, nullptr);
    ASSERT_TRUE(RunUntil(S::TutorialStep));
    PointF at = toggle->centre;
    GameSceneInstance.OnMouseDown(at.x, at.y);
    // The panel is checked after the press and again after the release, since either half of the
    // click could slip through to the tutorial step.
    EXPECT_TRUE(GameSceneInstance.TutorialPanelVisible);
    GameSceneInstance.OnMouseUp(at.x, at.y);
    EXPECT_EQ(CurrentField->State, S::ChooseTarget);
    EXPECT_TRUE(GameSceneInstance.TutorialPanelVisible);
}

TEST_F(GameSceneTest, ActionTutorialPointsAtTheButtonsItNames) {
    // The offered actions 0 and 4 get the places at 340 and 440. The tutorial names 1, 4, 3 and 0,
    // deliberately including two without a button.
    LoadTestLevel(
        "FullMoves = 10\nCompleteScore = 100\nInGameActions = 0, 4\n"
        "InGameActionTutorial = 1, 4, 3, 0");
    AddStandardLayout();
    StartScene();
    const std::vector<PointF>& points = CurrentField->ActionButtonPoints;
    // There is one point for each named action, in the tutorial's order; an action without a
    // button still takes an entry, so the indexes stay in step with the tutorial.
    ASSERT_EQ(points.size(), 4u);
    EXPECT_EQ(points[0].y, 0.0f);    // gravity is never a button
    EXPECT_EQ(points[1].y, 440.0f);  // DETONATE, the second offered action
    EXPECT_EQ(points[2].y, 440.0f);  // SKIP_LEVEL has no button: the previous point
    EXPECT_EQ(points[3].y, 340.0f);
}

TEST_F(GameSceneTest, BuyingMovesNeedsTheGoldAndPutsTheFieldBackInPlay) {
    Gameplay.ExtraMovesLevelFailedPrice = 90;
    Gameplay.ExtraMovesValue = 5;
    LoadTestLevel("FullMoves = 10\nCompleteScore = 100");
    StartScene();
    CurrentField->State = S::OfferContinue;
    log.gold = 80;
    // 80 gold does not cover the price of 90, so the purchase is refused before anything changes.
    // The money offer opens over the scene that asked, not over the game.
    EXPECT_FALSE(BuyExtraMovesOrTime(false, &continueOffer));
    EXPECT_EQ(PendingScene, &notEnoughMoney);
    EXPECT_EQ(notEnoughMoney.Parent, &continueOffer);
    EXPECT_EQ(LevelInstance.FullMoves, 10);
    log.gold = 100;
    log.calls.clear();
    log.events.clear();
    // With 100 gold the purchase leaves 10, raises the moves from 10 to 15 and returns the field
    // from the offer to Play.
    EXPECT_TRUE(BuyExtraMovesOrTime(false, &continueOffer));
    EXPECT_EQ(LevelInstance.FullMoves, 15);
    EXPECT_EQ(CurrentField->State, S::Play);
    EXPECT_EQ(log.gold, 10);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"spend 1 90"}));
    std::vector<std::vector<int>> events = {{23, 0, 90}, {28, 0, 90}};
    EXPECT_EQ(log.events, events);
}

// The screen size, the rectangles of the upper and lower panel, and the expected top left corner
// of the field.
struct PlaceCase {
    const char* name;
    float width, height;
    RectF up, down;
    PointF origin;
};

class FieldPlacement : public GameSceneTest, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(FieldPlacement, PutsTheFieldBetweenThePanels) {
    const PlaceCase& c = GetParam();
    ScreenWidth = c.width;
    ScreenHeight = c.height;
    // With 50 pixel tiles the field of 8 x 8 tiles is 400 pixels square; the expected origins
    // follow from that size.
    TileSize = 50.0f;
    GameSceneInstance.layout.lastScreenWidth = c.width;
    GameSceneInstance.layout.lastScreenHeight = c.height;
    AddControl("mount_up", c.up);
    AddControl("mount_down", c.down);
    Field field;
    CurrentField = &field;
    GameSceneInstance.PlaceField();
    // The field lives on the stack, so the global pointer is cleared before it goes out of scope.
    CurrentField = nullptr;
    EXPECT_EQ(field.Origin.x, c.origin.x);
    EXPECT_EQ(field.Origin.y, c.origin.y);
}

// In landscape the field is centred right of the panels and on their joint height: x is 300 + (724
// - 400) / 2 = 462, y is 400 - 200 = 200. In portrait it is centred between them: y is 550 - 200 =
// 350. The last row would give x = -45 and is held at 0, while y may go negative.
INSTANTIATE_TEST_SUITE_P(
    Table, FieldPlacement,
    ::testing::Values(
        PlaceCase{"Landscape", 1024, 768, RectF(0, 100, 300, 400), RectF(0, 400, 300, 700), PointF(462, 200)},
        PlaceCase{"Portrait", 768, 1024, RectF(0, 0, 768, 200), RectF(0, 900, 768, 1024), PointF(184, 350)},
        PlaceCase{"NarrowLandscape", 400, 300, RectF(0, 0, 10, 100), RectF(0, 100, 10, 300), PointF(5, -50)},
        PlaceCase{"OffTheLeftEdge", 300, 200, RectF(0, 0, 10, 100), RectF(0, 100, 10, 300), PointF(0, -50)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameSceneTest, OnATallScreenTheLowerPanelMovesToTheBottomEdge) {
    ScreenWidth = 768.0f;
    ScreenHeight = 1024.0f;
    GameSceneInstance.layout.lastScreenWidth = ScreenWidth;
    GameSceneInstance.layout.lastScreenHeight = ScreenHeight;
    // The panel ends at 900 on a screen 1024 high, so it moves down by 124, and the controls that
    // go with it move from 750 to 874.
    AddControl("mount_down", RectF(0, 700, 768, 900));
    AddControl("rect_ingame2", RectF(10, 750, 90, 830));
    AddControl("booster_info_button_hl", RectF(100, 750, 190, 830));
    AddControl("mount_up", RectF(0, 0, 768, 200));
    // This rectangle equals that of rect_ingame2, yet it has to stay at 750: a control does not
    // move merely because it lies over the lower panel.
    AddControl("rect_ingame3", RectF(10, 750, 90, 830));
    GameSceneInstance.LoadLayout(true);
    // The second load proves that the shift is not added twice; repeated, it would push the panel
    // past the bottom edge.
    GameSceneInstance.LoadLayout(true);
    EXPECT_EQ(GameSceneInstance.FindControl("mount_down")->GetRect().y2, 1024.0f);
    EXPECT_EQ(GameSceneInstance.FindControl("rect_ingame2")->GetRect().y1, 874.0f);
    EXPECT_EQ(GameSceneInstance.FindControl("booster_info_button_hl")->GetRect().y1, 874.0f);
    EXPECT_EQ(GameSceneInstance.FindControl("mount_up")->GetRect().y1, 0.0f);
    EXPECT_EQ(GameSceneInstance.FindControl("rect_ingame3")->GetRect().y1, 750.0f);
}

TEST_F(GameSceneTest, BoosterInfoButtonShowsForActionsOrRealBoosters) {
    struct Case {
        const char* actions;
        std::vector<int> boosters;
        bool visible;
    };
    // Gravity has no button and the two boosters in the second row do not count, so together they
    // still leave the info button hidden. One real action or one MEGA booster is enough to show
    // it.
    const Case cases[] = {{"", {}, false},
                          {"1", {BoosterType::START_2_FIREBALLS, BoosterType::FROM_FRIENDS}, false},
                          {"0", {}, true},
                          {"", {BoosterType::MEGA}, true}};
    for (const Case& c : cases) {
        std::string keys = "FullMoves = 10\nCompleteScore = 100";
        // The key is left out altogether for an empty list, so that case covers a level without
        // any action entry.
        if (*c.actions) keys += std::string("\nInGameActions = ") + c.actions;
        LoadTestLevel(keys);
        LevelInstance.Session.Boosters = c.boosters;
        AddStandardLayout();
        GameSceneInstance.Resume();
        ASSERT_NE(GameSceneInstance.boosterInfoButton, nullptr);
        EXPECT_EQ(GameSceneInstance.boosterInfoButton->visible, c.visible) << c.actions;
        // Suspending and clearing the layout lets the next case build its controls afresh instead
        // of adding to those of this one.
        GameSceneInstance.Suspend();
        GameSceneInstance.layout.controls.clear();
    }
}

TEST_F(GameSceneTest, LoadPackLevelWithoutAPackPathLoadsNothing) {
    // The hook table may lack this entry, so the loader has to check it before the call and report
    // failure.
    GameSceneHookTable.levelPath = nullptr;
    EXPECT_FALSE(LoadPackLevel(0, 1));
}

}  // namespace

namespace {

// What a level looks like after a stretch of play: score, cuts, moves, the refilled chips, and
// whether an action was taken.
struct PlayOutcome {
    int score = 0;
    std::vector<int> chipsCut;
    int movesUsed = 0;
    std::vector<int> kinds;
    size_t actionsUsed = 0;
    int gold = 0;
    // Count serves as the initial value because it is not a state the field can be in, so an
    // outcome that was never filled in does not look like a real one.
    FieldState state = FieldState::Count;
    bool toggleOn = false;
    // The comparison is written out by hand, so a new field has to be added here or a difference
    // in it goes unnoticed.
    bool operator==(const PlayOutcome& o) const {
        return score == o.score && chipsCut == o.chipsCut && movesUsed == o.movesUsed && kinds == o.kinds &&
               actionsUsed == o.actionsUsed && gold == o.gold && state == o.state && toggleOn == o.toggleOn;
    }
};

// gtest prints outcomes through this when they differ. The cuts and the cell kinds are compared
// but not printed, so two outcomes that print alike differ in one of those.
std::ostream& operator<<(std::ostream& out, const PlayOutcome& o) {
    return out << "score " << o.score << " moves " << o.movesUsed << " actions " << o.actionsUsed << " gold "
               << o.gold << " state " << static_cast<int>(o.state) << " toggle " << o.toggleOn;
}

struct ActionPressCase {
    int action;
    FieldState at;
};

class ActionPressOutsidePlay : public GameSceneTest, public testing::WithParamInterface<ActionPressCase> {
protected:
    // A chain drawn in Play, then the press on the action's button at the first frame of the state.
    PlayOutcome Run(bool press) {
        // Run is called twice within one test, so the fixture is rebuilt each time. Otherwise
        // gold, level and field left by the first run would enter the second, and the outcomes
        // could not be compared.
        TearDown();
        SetUp();
        const ActionPressCase& c = GetParam();
        bool endBonus = c.at == S::EndBonus;
        Gameplay.BombBonus.list = {BonusType::Fireball3x3};
        Gameplay.InGameActionPrice = {10, 0, 10, 10, 10, 10};
        // The end bonus needs a goal that the one three-chip chain fulfils. For the other states
        // the score goal is set far out of reach, so the level carries on after the chain.
        std::string goal = endBonus ? "Mode = 2\nChipsToCut = 3, 0, 0" : "Mode = 0\nCompleteScore = 100000";
        LoadTestLevel("FullMoves = 10\n" + goal + "\nInGameActions = " + std::to_string(c.action));
        AddStandardLayout();
        StartScene();
        GameScene& scene = GameSceneInstance;
        EXPECT_TRUE(RunUntil(S::Play));
        // A bonus in the far corner gives DETONATE something to set off, so its button can show;
        // the chain along cells 0,0 to 2,2 does not touch it.
        CurrentField->Cells[7][7].Bonus = BonusType::Fireball3x3;
        if (c.at == S::NoMoves) {
            // NoMoves is reached by asking for a shuffle; playing a chain would not reliably lead
            // there.
            CurrentField->ShuffleRequested = true;
        } else {
            PointF a = CellPoint(0, 0), b = CellPoint(1, 1), d = CellPoint(2, 2);
            scene.OnMouseDown(a.x, a.y);
            scene.OnMouseMove(b.x, b.y);
            scene.OnMouseMove(d.x, d.y);
            scene.OnMouseUp(d.x, d.y);
        }
        EXPECT_TRUE(RunUntil(c.at));
        Button* button = scene.actionButtons[c.action];
        // The fatal assertions of gtest need a function returning void, so this one uses EXPECT
        // and guards the null button itself below.
        EXPECT_NE(button, nullptr);
        if (press && button) {
            // The buttons are refreshed for the state just reached, so the press meets them as a
            // player would see them in that frame.
            scene.UpdateGame();
            scene.OnMouseDown(button->centre.x, button->centre.y);
            scene.OnMouseUp(button->centre.x, button->centre.y);
        }
        // Play is run on to a resting point so that late effects of the press show up too: WonDone
        // after the end bonus, Play otherwise. The state reached is part of the outcome.
        RunUntil(endBonus ? S::WonDone : S::Play);
        PlayOutcome o;
        o.score = LevelInstance.Score;
        o.chipsCut = LevelInstance.ChipsCut;
        o.movesUsed = LevelInstance.MovesUsed;
        for (auto& row : CurrentField->Cells)
            for (FieldCell& cell : row) o.kinds.push_back(cell.Kind * 16 + cell.Bonus);
        o.actionsUsed = LevelInstance.Session.InGameActions.size();
        o.gold = log.gold;
        o.state = CurrentField->State;
        o.toggleOn = button && button->highlighted;
        return o;
    }
};

TEST_P(ActionPressOutsidePlay, ChangesNothing) {
    PlayOutcome without = Run(false);
    PlayOutcome with = Run(true);
    EXPECT_EQ(with, without);
    // Equality only says that the runs agree; this pins down that no action was recorded.
    EXPECT_EQ(with.actionsUsed, 0u);
}

std::vector<ActionPressCase> ActionPressCases() {
    std::vector<ActionPressCase> cases;
    // Four actions in four states give 16 cases. Gravity is absent because it has no button, and
    // showing the field because it is offered in memory levels only.
    for (int action : {InGameAction::SHUFFLE_FIELD, InGameAction::SKIP_LEVEL, InGameAction::DETONATE,
                       InGameAction::ADD_FIREBALL})
        for (FieldState at : {S::ResolveChain, S::Fall, S::NoMoves, S::EndBonus})
            cases.push_back({action, at});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EachActionAndState, ActionPressOutsidePlay, testing::ValuesIn(ActionPressCases()),
                         [](const testing::TestParamInfo<ActionPressCase>& info) {
                             // gtest accepts only letters, digits and underscores in these names,
                             // so they are built from the two numbers.
                             return "Action" + std::to_string(info.param.action) + "InState" +
                                    std::to_string(static_cast<int>(info.param.at));
                         });

TEST_F(GameSceneTest, SwitchingTheFireballOffEndsTheWaitForATarget) {
    Gameplay.BombBonus.list = {BonusType::Fireball3x3};
    LoadTestLevel("FullMoves = 10\nCompleteScore = 100\nInGameActions = 5");
    AddStandardLayout();
    StartScene();
    ASSERT_TRUE(RunUntil(S::Play));
    Button* toggle = GameSceneInstance.actionButtons[InGameAction::ADD_FIREBALL];
    ASSERT_NE(toggle, nullptr);
    PointF at = toggle->centre;
    GameSceneInstance.OnMouseDown(at.x, at.y);
    GameSceneInstance.OnMouseUp(at.x, at.y);
    ASSERT_EQ(CurrentField->State, S::ChooseTarget);
    // The same click on a toggle that is already on takes the choice back: the field leaves
    // ChooseTarget and no action remains selected.
    GameSceneInstance.OnMouseDown(at.x, at.y);
    GameSceneInstance.OnMouseUp(at.x, at.y);
    EXPECT_FALSE(toggle->highlighted);
    EXPECT_EQ(CurrentField->State, S::Play);
    EXPECT_EQ(CurrentField->SelectedAction, InGameAction::None);
    // A selection left behind would place a fireball on this cell. A click there must neither
    // record an action nor change the cell's bonus.
    PointF cell = CellPoint(4, 4);
    GameSceneInstance.OnMouseDown(cell.x, cell.y);
    GameSceneInstance.OnMouseUp(cell.x, cell.y);
    EXPECT_TRUE(LevelInstance.Session.InGameActions.empty());
    EXPECT_EQ(CurrentField->Cells[4][4].Bonus, BonusType::None);
}

TEST_F(GameSceneTest, NoFireballIsOfferedWithoutAFireballKind) {
    Gameplay.BombBonus.list = {};
    LoadTestLevel("FullMoves = 10\nCompleteScore = 100\nInGameActions = 5, 0");
    AddStandardLayout();
    StartScene();
    EXPECT_EQ(GameSceneInstance.actionButtons[InGameAction::ADD_FIREBALL], nullptr);
    ASSERT_NE(GameSceneInstance.actionButtons[InGameAction::SHUFFLE_FIELD], nullptr);
    EXPECT_EQ(GameSceneInstance.actionButtons[InGameAction::SHUFFLE_FIELD]->centre.y, 340.0f);
    // The query must agree with the buttons: listing action 5 in the level is not enough without a
    // kind to place.
    EXPECT_FALSE(IsActionOffered(InGameAction::ADD_FIREBALL));
}

TEST_F(GameSceneTest, ShowFieldIsOfferedInMemoryLevelsOnly) {
    LoadTestLevel("FullMoves = 10\nCompleteScore = 100\nInGameActions = 2");
    EXPECT_FALSE(IsActionOffered(InGameAction::SHOW_FIELD));
    // The only listed action is not offered in this mode, so the level as a whole offers none.
    EXPECT_FALSE(LevelOffersActions());
    // Just the mode changes on the level already loaded, so the different answer can come from
    // nothing else.
    LevelInstance.Mode = LevelMode::Memory;
    EXPECT_TRUE(IsActionOffered(InGameAction::SHOW_FIELD));
}

// The scene shows the price the field charges, in and out of the action tutorials.
TEST_F(GameSceneTest, TheSceneAsksTheFieldsPrice) {
    // The prices all differ, so a lookup with the wrong action number shows up as a mismatch.
    Gameplay.InGameActionPrice = {10, 15, 20, 30, 40, 50};
    Gameplay.BombBonus.list = {BonusType::Fireball3x3};
    LoadTestLevel("FullMoves = 10\nCompleteScore = 100");
    StartScene();
    Field& field = *CurrentField;
    for (int stage : {0, 1, 2, 3}) {
        for (bool tutorial : {false, true}) {
            field.ActionTutorialStage = stage;
            field.ActionTutorial = tutorial;
            for (int action = 0; action < InGameAction::Count; ++action)
                EXPECT_EQ(GameSceneInstance.ActionPrice(action), field.ActionPrice(action)) << action;
        }
    }
    // The loops leave stage 3 with the tutorial flag on, so both are set again. At stage 1 the
    // fireball is free even with the flag off, DETONATE costs its listed 40, and gravity costs 0
    // despite the 15 in the table.
    field.ActionTutorialStage = 1;
    field.ActionTutorial = false;
    EXPECT_EQ(field.ActionPrice(InGameAction::ADD_FIREBALL), 0);
    EXPECT_EQ(field.ActionPrice(InGameAction::DETONATE), 40);
    EXPECT_EQ(field.ActionPrice(InGameAction::CHANGE_GRAVITY), 0);
}

}  // namespace
