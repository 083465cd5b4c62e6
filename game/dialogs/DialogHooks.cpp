/*
 * Fills the pointer tables through which the dialogs, the game scene, the map and the loading
 * steps call one another. InstallDialogHooks runs three installers: the first two hand dialog
 * scenes and drawing to the game scene, the map and the loader, and the third gives the dialogs
 * their view of money, packs, scores, analytics and effects. Small adapters convert progression
 * types into the dialogs' own structs. The social, ad, notification and comics entries are not set
 * here, so callers have to test an entry before using it.
 */
#include "game/dialogs/DialogHooks.h"

#include "engine/graphics/TextureManager.h"
#include "game/dialogs/BoosterInfoScene.h"
#include "game/dialogs/ContinueGameScene.h"
#include "game/dialogs/DialogScene.h"
#include "game/dialogs/LevelEndScene.h"
#include "game/dialogs/NotEnoughMoneyScene.h"
#include "game/dialogs/PauseGameScene.h"
#include "game/dialogs/SelectBoosterScene.h"
#include "game/level/GameEffects.h"
#include "game/level/GameSceneHooks.h"
#include "game/level/GameTextures.h"
#include "game/progress/Analytics.h"
#include "game/progress/LevelPack.h"
#include "game/progress/LoadingSteps.h"
#include "game/progress/MapScene.h"
#include "game/progress/Scores.h"
#include "game/progress/Settings.h"

DialogHooks DialogHookTable;

// The dialogs' own entry wins over the game scene's. The result is null when neither table has a
// map, which is why BackToMap tests it.
BaseScene* DialogMapScene() {
    return DialogHookTable.mapScene ? DialogHookTable.mapScene : GameSceneHookTable.mapScene;
}

namespace {

// A negative itemId keeps the ItemId the scene already holds; 0 counts as a real id and is stored.
void SetNotEnoughMoney(bool isGold, int itemId) {
    NotEnoughMoneySceneInstance.IsGold = isGold;
    if (itemId >= 0) NotEnoughMoneySceneInstance.ItemId = itemId;
}

void InstallGameSceneHooks() {
    GameSceneHooks& hooks = GameSceneHookTable;
    hooks.pauseScene = &PauseGameSceneInstance;
    hooks.boosterInfoScene = &BoosterInfoSceneInstance;
    hooks.continueScene = &ContinueGameSceneInstance;
    hooks.notEnoughMoneyScene = &NotEnoughMoneySceneInstance;
    hooks.levelEndScene = &LevelEndSceneInstance;
    hooks.clearBoosterInfoIds = [] { BoosterInfoSceneInstance.ids.clear(); };
    hooks.setNotEnoughMoney = SetNotEnoughMoney;
    // A map scene that was set earlier is kept; this one just fills an empty entry.
    if (!hooks.mapScene) hooks.mapScene = &MapSceneInstance;
}

void InstallMapAndLoadingHooks() {
    MapSceneHookTable.selectBoosterScene = &SelectBoosterSceneInstance;
    // DrawResourcesPanel takes a reference, so a null scene has to be stopped here.
    MapSceneHookTable.drawResourcesPanel = [](BaseScene* scene, const int* pending) {
        if (scene) DrawResourcesPanel(*scene, pending);
    };
    LoadingHookTable.layoutAllDialogs = LayoutAllDialogs;
}

// An unknown pack gives the default offer, with type, price and kind all 0.
DialogBoosterOffer BoosterOfferAt(int pack, int levelIndex, int slot) {
    DialogBoosterOffer offer;
    const LevelPack* levelPack = GetLevelPack(pack);
    if (!levelPack) return offer;
    BoosterOffer read = levelPack->GetBoosterOffer(levelIndex, slot);
    offer.type = read.BoosterId;
    offer.price = read.Price;
    offer.kind = read.MoneyType;
    return offer;
}

void StartBoosterFromFriendsTimer() {
    GameTimer timer;
    timer.start.SetNow();
    // Copied from start instead of reading the clock again, so the elapsed time begins at exactly
    // 0.
    timer.now = timer.start;
    BoosterFromFriendsTimers.push_back(timer);
}

DialogTarget NextTarget(const std::string& path, int complete, int silver, int gold) {
    ScoreEntry entry = Scores::NextToBeat(path, complete, silver, gold);
    DialogTarget target;
    // The id names a friend only when hasFriend is true; for a star threshold just the score
    // counts.
    target.hasFriend = entry.HasPlayer;
    target.friendId = entry.PlayerId;
    target.score = entry.Score;
    return target;
}

// This only records the walk for the map to carry out. It also sets startLevelAfterMove to true,
// so a caller that wants the walk alone must call setStartLevelAfterMove(false) after this, not
// before.
void RequestAvatarMove(int fromPack, int fromLevel, int toPack, int toLevel) {
    MapScene& map = MapSceneInstance;
    map.moveFrom = MapLevelPos{fromPack, fromLevel};
    map.moveTo = MapLevelPos{toPack, toLevel};
    map.startLevelAfterMove = true;
}

void InstallProgressHooks() {
    DialogHooks& hooks = DialogHookTable;
    // Set without a test, unlike the game scene's entry, so from here on DialogMapScene answers
    // with this map even if the game scene was given another.
    hooks.mapScene = &MapSceneInstance;
    hooks.getMoney = GetMoney;
    hooks.spendMoney = SpendMoney;
    hooks.saveSettings = [] { SaveSettings(); };
    // These point at the live settings: a write through them takes effect at once but is stored
    // only by a later saveSettings.
    hooks.soundOption = &SettingsInstance.Sound;
    hooks.musicOption = &SettingsInstance.Music;
    hooks.topUpBoosterFromFriends = TopUpBoosterFromFriends;
    hooks.boosterFromFriendsTimerCount = [] { return static_cast<int>(BoosterFromFriendsTimers.size()); };
    hooks.startBoosterFromFriendsTimer = StartBoosterFromFriendsTimer;
    hooks.minBoosterFromFriendsRemaining = MinBoosterFromFriendsRemaining;
    hooks.maxBoosterFromFriendsRemaining = MaxBoosterFromFriendsRemaining;
    hooks.getBoosterOffer = BoosterOfferAt;
    hooks.globalLevelNumber = [](int pack, int levelIndex) {
        return GlobalLevelNumber(GetLevelPack(pack), levelIndex);
    };
    hooks.levelPath = LevelPackPath;
    hooks.getMoneyReward = GetMoneyReward;
    hooks.packCount = [] { return static_cast<int>(LevelPacks.size()); };
    hooks.getLastOpenLevelIndices = GetLastOpenLevelIndices;
    hooks.bestScore = [](const std::string& path) { return Scores::Best(UserPlayerId(), path); };
    hooks.nextToBeat = NextTarget;
    hooks.friendsOnLevel = Scores::FriendsOnLevel;
    hooks.adoptOfflineScores = [] { Scores::AdoptOfflineScores(); };
    hooks.friendPicture = [](const std::string& id) { return FindTexture(FriendPictureName(id)); };
    hooks.analyticsEvent = Analytics::Event;
    hooks.analyticsListEvent = Analytics::ListEvent;
    hooks.analyticsTextEvent = Analytics::EventText;
    hooks.requestAvatarMove = RequestAvatarMove;
    hooks.setStartLevelAfterMove = [](bool start) { MapSceneInstance.startLevelAfterMove = start; };
    hooks.loadPackStyle = [](int number) {
        // The old style goes first; unloading after the load would drop the style just loaded.
        GameTextures::UnloadPackStyle();
        GameTextures::LoadPackStyle(number);
    };
    hooks.showStarEffectInRect = ShowStarEffectInRect;
    hooks.showFireworksInRect = ShowFireworksInRect;
}

}  // namespace

void InstallDialogHooks() {
    InstallGameSceneHooks();
    InstallMapAndLoadingHooks();
    InstallProgressHooks();
}
