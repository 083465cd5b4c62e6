/*
 * Runs one level from its start to the settlement of its result. Init readies the level, puts a
 * new Field into CurrentField and starts it; after that Update advances the clock and the field
 * once per call and reads the field's State to open the continue offer or the dialog that follows
 * the level. Release then turns the score in LevelInstance into stars, gold and progress, so level
 * and field must still be intact when it runs. Other parts of the game are reached through the
 * pointers in GameSceneHookTable, and an unset one simply drops its step.
 */
#include "game/level/GameScene.h"

#include <algorithm>

#include "engine/audio/SoundManager.h"
#include "engine/platform/Frame.h"
#include "engine/ui/Button.h"
#include "engine/ui/GameHooks.h"
#include "game/field/AutoPlayRun.h"
#include "game/field/Field.h"
#include "game/field/FieldHooks.h"
#include "game/field/GameplayParams.h"
#include "game/field/Level.h"
#include "game/level/ChipSprites.h"
#include "game/level/GameSceneHooks.h"
#include "game/level/GameTextures.h"
#include "game/level/SoundCues.h"

GameSceneHooks GameSceneHookTable;
GameScene GameSceneInstance;
int GameMusicCounter = 1;

namespace {

constexpr int GoldKind = 1;

// The analytics event types of the level flow.
enum : int {
    EventLevelStart = 8,
    EventLevelWon = 9,
    EventPayingLevelStart = 14,
    EventPayingLevelWon = 15,
    EventNoChainPossible = 20,
    EventReward = 38,
    EventRewardValue = 44,
    PurchaseBuy = 23,
    PurchaseExtraMovesOrTime = 28,
};

// Takes the level index, which is one lower than the number LevelFileName takes: level number 5 is
// index 4 here.
int GlobalLevel(int pack, int levelIndex) {
    const GameSceneHooks& hooks = GameSceneHookTable;
    return hooks.globalLevelNumber ? hooks.globalLevelNumber(pack, levelIndex) : 0;
}

std::string LevelFileName(int pack, int levelNumber) {
    const GameSceneHooks& hooks = GameSceneHookTable;
    return hooks.levelPath ? hooks.levelPath(pack, levelNumber) : std::string();
}

void Analytics(int type, int value1, int value2) {
    if (GameSceneHookTable.analyticsEvent) GameSceneHookTable.analyticsEvent(type, value1, value2);
}

void Purchase(int type, int item, int price) {
    if (GameSceneHookTable.analyticsPurchase) GameSceneHookTable.analyticsPurchase(type, item, price);
}

// An unset query counts as false, so whatever it guards is skipped.
bool Ask(bool (*query)()) {
    return query && query();
}

void Run(void (*action)()) {
    if (action) action();
}

void PlayLevelMusic() {
    int cue = GameMusicCounter % 2 == 1 ? CueMusicGameplay1 : CueMusicGameplay2;
    // Raised after the choice and even when loading fails, so the next start still changes to the
    // other track.
    ++GameMusicCounter;
    int stream = LoadMusic(SoundFileNames[cue]);
    // A negative stream skips the switch and leaves the current music alone.
    if (stream >= 0) SwitchMusic(stream, false, false);
}

}  // namespace

bool IsActionOffered(int action) {
    // The range test has to stand first, because action indexes the flag array on the next line.
    if (action < 0 || action >= InGameAction::Count || action == InGameAction::CHANGE_GRAVITY) return false;
    if (!LevelInstance.InGameActionFlags[action]) return false;
    // A fireball list without a fireball kind would sell nothing; a show outside Memory never ends.
    if (action == InGameAction::ADD_FIREBALL) return HasFireballKind();
    if (action == InGameAction::SHOW_FIELD) return LevelInstance.Mode == LevelMode::Memory;
    return true;
}

bool LevelOffersActions() {
    for (int action = 0; action < InGameAction::Count; ++action) {
        if (IsActionOffered(action)) return true;
    }
    return false;
}

bool LevelPlayedOut() {
    return !LevelInstance.HasTimeOrMovesLeft();
}

GameScene::GameScene() {
    layout.groups = {"gamescene", "levelgoal"};
    // A level shows the icons of its own goal only, and the panels of the level start, the
    // tutorial and the rating question only at times.
    layout.loadWhenDrawn = {"goal_", "ls_", "button_ls_", "rect_button_ls_"};
}

// The order matters. PrepareLevel loads the layout and buttons that StartLevel needs for placing
// the field, and on the way it can still touch the previous field, which is therefore deleted only
// afterwards.
void GameScene::Init() {
    PrepareLevel();
    delete CurrentField;
    CurrentField = new Field();
    StartLevel();
}

void GameScene::PrepareLevel() {
    Resume();
    Run(GameSceneHookTable.takeLevelStartEnergy);
    LevelInstance.Normalize();
    ChipSprites::Unload();
    ChipSprites::Load();
}

// Works on the field that is already in CurrentField and creates none. Boosters are applied to the
// gameplay parameters before the field is filled, and the flags for sound and panels are reset for
// the new start.
void GameScene::StartLevel() {
    const GameSceneHooks& hooks = GameSceneHookTable;
    const std::vector<int>& boosters = LevelInstance.Session.Boosters;
    GameplayParams::ApplyBoosters(boosters);
    if (hooks.onBoostersUsed) hooks.onBoostersUsed(boosters);
    ChipSprites::BindBonusVariants();
    PlaceField();
    LevelInstance.FillField();
    LevelInstance.Restart();
    if (CurrentField) GameTextures::FreeObstacleAtlasUnlessUsed(*CurrentField);
    Run(hooks.clearLevelStatistics);
    Run(hooks.initAchievements);
    Run(hooks.lowerInterstitialCooldown);
    IntroSoundPending = true;
    LevelStartPanelFreed = false;
    TutorialPanelSliding = false;
    TutorialPanelVisible = true;
    // Copies the button centres into the new field. The same call made by CreateControls during
    // PrepareLevel could only reach the field before this one, if there was one.
    SetupActionTutorial();
    PlayLevelMusic();
    int g = GlobalLevel(PlayedPackIndex(), PlayedLevelNumber() - 1);
    Analytics(EventLevelStart, g, 0);
    if (Ask(hooks.hasLifetimeRevenue)) Analytics(EventPayingLevelStart, g, 0);
    if (Field* field = CurrentField) {
        field->ActionTutorial = g == Gameplay.InGameActionTutorialLevel;
        // Stage 0 begins the fireball tutorial, while 3 lies outside the range 0 to 2 that
        // Relayout treats as a shown tutorial.
        field->ActionTutorialStage = g == Gameplay.InGameActionFireballTutorialLevel ? 0 : 3;
    }
}

void GameScene::UpdateGame() {
    Field* field = CurrentField;
    if (!field) return;
    AdvanceLevelTime(*field, FrameTimeMs);
    field->Update(FrameTimeMs);
    if (Button* detonate = actionButtons[InGameAction::DETONATE]) detonate->visible = field->HasBonusTile();
    if (Button* fireball = actionButtons[InGameAction::ADD_FIREBALL])
        fireball->visible = field->ActionTutorialStage != 2;
    if (buyButton) buyButton->visible = false;
    // The time left stops at 0: with 10 ms left, a frame of 16 ms gives 0 and not -6.
    for (BarAnimation* bar : {&WildcardBarAnimation, &FireballBarAnimation})
        bar->timeLeft = std::max(0.0f, bar->timeLeft - FrameTimeMs);
}

namespace {

// Opens the dialog that follows the level; false when there is none to open.
bool HandOverLevelEnd(const Field& field, const std::string& levelFileName) {
    const GameSceneHooks& hooks = GameSceneHookTable;
    // The level's end conditions are evaluated before the list is asked, and rewards still
    // waiting from earlier claim cycles are offered too.
    Run(hooks.updateAchievements);
    // The first match wins: achievements come before a comic, a comic before the level-end scene,
    // and the map is the last resort.
    if (hooks.achievementScene && (Ask(hooks.hasPendingAchievement) || Ask(hooks.hasWaitingAchievement))) {
        hooks.achievementScene->SwitchTo();
        Run(hooks.setAchievementAfterLevel);
        return true;
    }
    // The win is tested before the prepare hook is called, so a lost level never prepares a comic.
    if (hooks.comicsScene && field.State == FieldState::WonDone && hooks.prepareComicsAfterLevel &&
        hooks.prepareComicsAfterLevel(levelFileName)) {
        hooks.comicsScene->SwitchTo();
        return true;
    }
    BaseScene* next = hooks.levelEndScene ? hooks.levelEndScene : hooks.mapScene;
    if (!next) return false;
    next->SwitchTo();
    return true;
}

}  // namespace

void GameScene::Update() {
    UpdateGame();
    Field* field = CurrentField;
    if (!field) return;
    const GameSceneHooks& hooks = GameSceneHookTable;
    if (field->State == FieldState::OfferContinue) {
        // Once PendingScene names the offer the switch has been requested, and further frames must
        // not request it again.
        if (!hooks.continueScene || PendingScene == hooks.continueScene) return;
        // Set before the switch, because Suspend reads it to decide between keeping this scene's
        // controls and deleting them.
        covered = true;
        hooks.continueScene->Parent = this;
        hooks.continueScene->SwitchTo();
        return;
    }
    if (field->State != FieldState::WonDone && field->State != FieldState::LostDone) return;
    int pack = PlayedPackIndex();
    int level = PlayedLevelNumber();
    int g = GlobalLevel(pack, level - 1);
    // With no dialog to open, the next update tries again; leaving here keeps the event below from
    // being sent on each try.
    if (!HandOverLevelEnd(*field, LevelFileName(pack, level))) return;
    if (field->NoChainPossible) {
        // The fractions go out as whole percentages, cut and not rounded: 0.478 becomes 47.
        std::vector<int> values = {g, static_cast<int>(LevelInstance.GoalProgress() * 100.0f),
                                   static_cast<int>(LevelInstance.UsedFraction() * 100.0f)};
        if (hooks.analyticsListEvent) hooks.analyticsListEvent(EventNoChainPossible, values);
    }
}

void GameScene::DrawOverlay() {
    DrawHud();
    Field* field = CurrentField;
    if (field && IntroSoundPending && field->State == FieldState::Intro) {
        PlaySoundCue(CueLevelStart);
    } else if (field && field->State == FieldState::LevelGoal) {
        DrawLevelGoalPanel();
    } else if (field && field->State == FieldState::Countdown) {
        DrawCountdown();
    } else if (field && TutorialPanelVisible &&
               (field->State == FieldState::TutorialStep || field->IsActionTutorialActive())) {
        DrawTutorialPanel();
    }
    // Intro, goal display and countdown still need the start panel. The first overlay drawn in
    // another state frees it, and the flag limits that to once per start.
    if (field && !LevelStartPanelFreed && field->State != FieldState::Intro &&
        field->State != FieldState::LevelGoal && field->State != FieldState::Countdown)
        FreeLevelStartPanel();
    // Cleared whatever the state was, so the start sound plays only if the first overlay after
    // StartLevel finds the field in Intro.
    IntroSoundPending = false;
}

void GameScene::FreeLevelStartPanel() {
    // The panel with its mode icons; a restart loads them again at their first draw.
    layout.UnloadTexturesOf({"ls_mount", "ls_game_"});
    ReturnFreedHeapPages();
    LevelStartPanelFreed = true;
}

void GameScene::Draw() {
    if (CurrentField) CurrentField->Draw();
}

// The pause button and OnDeactivate come through here too. The CurrentScene test keeps a pause
// dialog from opening while another scene is on top.
bool GameScene::OnBack() {
    BaseScene* pause = GameSceneHookTable.pauseScene;
    // Without a pause dialog the game simply goes on.
    if (!pause || CurrentScene != this) return true;
    covered = true;
    pause->Parent = this;
    pause->SwitchTo();
    return true;
}

void GameScene::OnDeactivate() {
    OnBack();
}

namespace {

// Tested from the highest limit down, so the best match counts: with limits of 1000, 2000 and
// 3000, a score of 2500 gives 2 stars.
int StarsForScore(int score) {
    const Level& level = LevelInstance;
    if (score >= level.GoldScore) return 3;
    if (score >= level.SilverScore) return 2;
    if (score >= level.CompleteScore) return 1;
    return 0;
}

// The settlement of a played-out level: stars, gold, and for a won level progress and best score.
std::string SettlePlayedOut(const Field* field, int pack, int levelIndex, int g,
                            const std::string& fileName) {
    const GameSceneHooks& hooks = GameSceneHookTable;
    Level& level = LevelInstance;
    bool won = field && field->State == FieldState::WonDone;
    // A win earns at least one star: with a CompleteScore of 1000, a win at 700 is settled, stored
    // and reported as 1000.
    if (won) level.Score = std::max(level.Score, level.CompleteScore);
    int stars = StarsForScore(level.Score);
    int reward = hooks.getMoneyReward ? hooks.getMoneyReward(pack, levelIndex, stars) : 0;
    if (hooks.addMoney) hooks.addMoney(GoldKind, reward);
    // Integer division would turn small rewards into 0, so a positive one is reported as at least
    // 1: 20 gives 2000 / 4000 = 0 and becomes 1, while 200 gives 5.
    int value = reward > 0 ? std::max(1, reward * 100 / 4000) : 0;
    Analytics(EventReward, g, value);
    Analytics(EventRewardValue, g, value);
    // A loss ends here with its reward booked, but without progress, a stored score or a next
    // level.
    if (!won) return std::string();
    // A win has 1 to 3 stars at this point, so the pack progress receives 2 to 4.
    if (hooks.raisePackProgress) hooks.raisePackProgress(pack, levelIndex, stars + 1);
    std::string next = hooks.openNextLevel ? hooks.openNextLevel(pack, levelIndex) : std::string();
    // Read before storeScore below, or the new score would be compared with itself.
    int best = hooks.bestScore ? hooks.bestScore(fileName) : 0;
    int energy = hooks.getMoney ? hooks.getMoney(2) : 0;
    // Beating the best score gives one energy back, but only below the maximum; equalling it gives
    // nothing.
    if (level.Score > best && energy < Gameplay.EnergyMaxValue) {
        if (hooks.addMoney) hooks.addMoney(2, 1);
        level.EnergyReturned = true;
    }
    if (hooks.storeScore) hooks.storeScore(fileName, level.Score);
    return next;
}

}  // namespace

void GameScene::Release(bool toParent) {
    // A pop-up may release the scene under it while it is still covered: its controls go as well,
    // or they would stay live (and drawn) under every later scene.
    covered = false;
    BaseScene::Release(toParent);
    const GameSceneHooks& hooks = GameSceneHookTable;
    int pack = PlayedPackIndex();
    int levelIndex = PlayedLevelNumber() - 1;
    int g = GlobalLevel(pack, levelIndex);
    std::string fileName = LevelFileName(pack, levelIndex + 1);
    bool playedOut = LevelPlayedOut();
    std::string next;
    // Leaving with time or moves to spare skips the settlement. The calls after it still run, with
    // an empty next and playedOut false.
    if (playedOut) next = SettlePlayedOut(CurrentField, pack, levelIndex, g, fileName);
    if (hooks.updatePlayerLevel) hooks.updatePlayerLevel(next);
    GetFieldHooks().ClearFieldFX();
    // Comes after the settlement, which may have raised the score.
    if (hooks.onLevelEnd) hooks.onLevelEnd(LevelInstance.Score, playedOut);
    Run(hooks.updateAchievements);
    // Reached with the settlement: kept on the waiting list (saved below), since the next
    // level start re-initialises every state and a pending one would be lost.
    Run(hooks.keepPendingAchievements);
    Run(hooks.markLevelPlayed);
    Run(hooks.saveProgressFiles);
    if (CurrentField && LevelInstance.IsFieldWon()) {
        Analytics(EventLevelWon, g, 0);
        if (Ask(hooks.isPayingPlayer)) Analytics(EventPayingLevelWon, g, 0);
    }
    TutorialPanelVisible = false;
    TutorialPanelSliding = false;
}

bool LoadPackLevel(int packIndex, int levelNumber) {
    std::string fileName = LevelFileName(packIndex, levelNumber);
    // LevelFileName gives an empty path without its hook; that counts as a failed load.
    if (fileName.empty()) return false;
    return LoadLevel(fileName);
}

bool BuyExtraMovesOrTime(bool inLevel, BaseScene* returnScene) {
    const GameSceneHooks& hooks = GameSceneHookTable;
    Level& level = LevelInstance;
    bool timed = !(level.FullMoves > 0);
    int price;
    if (!timed)
        price = inLevel ? Gameplay.ExtraMovesInGamePrice : Gameplay.ExtraMovesLevelFailedPrice;
    else
        price = inLevel ? Gameplay.ExtraTimeInGamePrice : Gameplay.ExtraTimeLevelFailedPrice;
    int gold = hooks.getMoney ? hooks.getMoney(GoldKind) : 0;
    // Checked before anything changes; gold equal to the price is enough.
    if (gold < price) {
        if (BaseScene* offer = hooks.notEnoughMoneyScene) {
            if (hooks.setNotEnoughMoney) hooks.setNotEnoughMoney(true, -1);
            offer->Parent = returnScene;
            offer->SwitchTo();
        }
        return false;
    }
    level.AddExtraMovesOrTime(inLevel);
    if (Field* field = CurrentField) {
        // Play resumes from whatever state the field was in. State is written directly, so
        // OnEnterState has to be called by hand, after the timer is reset.
        field->EndDetonation = false;
        field->State = FieldState::Play;
        field->StateTimer = -1.0f;
        field->OnEnterState();
    }
    if (hooks.spendMoney) hooks.spendMoney(GoldKind, price);
    // Both events name the item in the same way: 1 for time, 0 for moves.
    Purchase(PurchaseBuy, timed ? 1 : 0, price);
    Purchase(PurchaseExtraMovesOrTime, timed ? 1 : 0, price);
    return true;
}
