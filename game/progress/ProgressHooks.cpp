/*
 * Connects the player's progress (packs, money, statistics, scores, settings) to the engine, the
 * field, the game scene and the loading steps by way of hooks. InstallProgressHooks is the entry
 * point: it fills three hook tables and then wraps the field hooks in force at that moment. The
 * tables mostly hold functions and addresses of globals, so their users see present values;
 * ReadOptions instead hands over a snapshot.
 */
#include "game/progress/ProgressHooks.h"

#include <algorithm>

#include "engine/ui/GameHooks.h"
#include "game/field/FieldHooks.h"
#include "game/field/GameplayParams.h"
#include "game/level/GameSceneHooks.h"
#include "game/progress/AchievementRegistry.h"
#include "game/progress/Analytics.h"
#include "game/progress/LevelPack.h"
#include "game/progress/LoadingSteps.h"
#include "game/progress/Scores.h"
#include "game/progress/Settings.h"
#include "game/progress/Statistics.h"

namespace {

// The field's statistics, achievements and gold; everything else goes on to the hooks that were
// installed before (effects, sounds, display).
class ProgressFieldHooks : public FieldHooks {
public:
    explicit ProgressFieldHooks(FieldHooks& inner) : inner_(inner) {}

    // These forwards are what keep the inner hooks working: without an override the call would end
    // in FieldHooks' own version and never reach them. A method added to that interface needs a
    // forward here as well.
    void PlaySound(const std::string& name) override { inner_.PlaySound(name); }
    void PlaySoundDelayed(const std::string& name, float delayMs) override {
        inner_.PlaySoundDelayed(name, delayMs);
    }
    void PlaySoundCueNumber(int cue) override { inner_.PlaySoundCueNumber(cue); }
    void ClearFieldFX() override { inner_.ClearFieldFX(); }
    bool IsBonusFXFlying() override { return inner_.IsBonusFXFlying(); }
    void CollectBonusFXTargets(std::vector<PointF>& targets) override {
        inner_.CollectBonusFXTargets(targets);
    }
    void SpawnTutorialTrail(const std::vector<PointF>& points, bool button) override {
        inner_.SpawnTutorialTrail(points, button);
    }
    void AddParticleFX(const std::string& name, int layer, const PointF& at, float scale,
                       float lifeMs) override {
        inner_.AddParticleFX(name, layer, at, scale, lifeMs);
    }
    void AddCellFlight(const FieldCell& cell, const PointF& a, const PointF& b, const PointF& c,
                       float durationMs) override {
        inner_.AddCellFlight(cell, a, b, c, durationMs);
    }
    void ShowBonusFlight(const FieldCell& target, int payload, const PointF& start, float durationMs,
                         float delayMs) override {
        inner_.ShowBonusFlight(target, payload, start, durationMs, delayMs);
    }
    void AddLightningBolt(const PointF& start, const PointF& end, float segment, float amplitude,
                          float coreHalfWidth, float glowHalfWidth, int colourKind) override {
        inner_.AddLightningBolt(start, end, segment, amplitude, coreHalfWidth, glowHalfWidth, colourKind);
    }
    void ShowWowMessage(std::u16string& text, int chainLength, int score) override {
        inner_.ShowWowMessage(text, chainLength, score);
    }
    void ShowWowText(const std::u16string& text, const PointF& at) override { inner_.ShowWowText(text, at); }
    char ChipEffectLetter(int kind) override { return inner_.ChipEffectLetter(kind); }
    void SpawnTwinkle(const FieldCell& cell) override { inner_.SpawnTwinkle(cell); }
    float ScreenHeight() override { return inner_.ScreenHeight(); }
    void ShuffleChipSprites(int setCount) override { inner_.ShuffleChipSprites(setCount); }
    void ShowScoreStarEffect(int tier) override { inner_.ShowScoreStarEffect(tier); }
    void ReleaseActionToggle() override { inner_.ReleaseActionToggle(); }
    void SetWildcardBar(float from, float to, float timeLeftMs, float durationMs) override {
        inner_.SetWildcardBar(from, to, timeLeftMs, durationMs);
    }
    void SetFireballBar(float from, float to, float timeLeftMs, float durationMs) override {
        inner_.SetFireballBar(from, to, timeLeftMs, durationMs);
    }

    // From here to OnInGameActionUsed the statistics are updated first and the inner hooks are
    // told afterwards with the same arguments.
    void OnObstacleDestroyed(int obstacleType) override {
        StatisticsInstance.OnObstacleDestroyed(obstacleType);
        inner_.OnObstacleDestroyed(obstacleType);
    }
    void OnTurnScore(int score, int chainLength) override {
        StatisticsInstance.OnTurnScore(score, chainLength);
        inner_.OnTurnScore(score, chainLength);
    }
    void OnChain(int chainLength, const int* counts) override {
        StatisticsInstance.OnChain(chainLength, counts);
        inner_.OnChain(chainLength, counts);
    }
    void OnInGameActionUsed(int action) override {
        StatisticsInstance.OnInGameActionUsed(action);
        inner_.OnInGameActionUsed(action);
    }
    // Only here: the inner hooks never spend.
    void SpendGold(int price) override { SpendMoney(ResourceKind::Gold, price); }
    // Like SpendGold this ends here; the inner hooks are not told of a purchase.
    void PurchaseEvent(int type, int item, int price) override {
        Analytics::PurchaseEvent(type, item, price);
    }

private:
    // Only a reference, so the wrapped hooks have to outlive this object.
    FieldHooks& inner_;
};

// Owns the wrapper. SetFieldHooks is given a bare pointer, so the object must stay here for as
// long as it is installed.
std::unique_ptr<ProgressFieldHooks> InstalledFieldHooks;

int PackCount() {
    return int(LevelPacks.size());
}

// Returns -1 for an index without a pack, which keeps it apart from a pack with 0 levels.
int PackLevelsNum(int packIndex) {
    const LevelPack* pack = GetLevelPack(packIndex);
    return pack ? pack->LevelsNum : -1;
}

void InstallEngineHooks() {
    // The frame's own steps are installed with the rest of the frame (game/FrameHooks.cpp).
    GameHooks& hooks = GameHookTable;
    // The address is handed over instead of the value, so a later change of the setting is seen
    // without installing again.
    hooks.customCursorOption = &SettingsInstance.CustomCursor;
    hooks.getEnergy = [] { return GetMoney(ResourceKind::Energy); };
    hooks.getEnergyMaxValue = [] { return Gameplay.EnergyMaxValue; };
    hooks.getPackCount = PackCount;
    hooks.getPackLevelsNum = PackLevelsNum;
    // These three globals are also given to the loading hooks and written by the map's OnMouseUp,
    // so they all work on one selected level. A copy here would go stale at the next choice.
    hooks.currentPackIndex = &CurrentPackIndex;
    hooks.currentLevelNumber = &CurrentLevelNumber;
    hooks.nextPackIndex = &NextPackIndex;
}

// The level start's energy: one unit spent even at 0, so the statistics count every start.
void TakeLevelStartEnergy() {
    EnergyRefillTimer& timer = EnergyRefillTimerInstance;
    // A start of 0 or less means that the timer is not running. One already running keeps its
    // start; setting it anew at each level would throw away the time that has passed.
    if (timer.start.seconds <= 0) {
        timer.now.SetNow();
        timer.start = timer.now;
    }
    SpendMoney(ResourceKind::Energy, 1);
}

// Progress can only rise: a level at code 4 stays at 4 when a replay brings 2, and one at 2 goes
// up to 3 when a replay brings 3. An unknown pack, a missing record or a level index out of range
// is ignored, and no entry is created for it.
void RaisePackProgress(int packIndex, int levelIndex, int code) {
    const LevelPack* pack = GetLevelPack(packIndex);
    LevelPackProgress* record = pack ? FindLevelPackProgress(pack->Name) : nullptr;
    if (!record || levelIndex < 0 || levelIndex >= int(record->Progress.size())) return;
    record->Progress[levelIndex] = std::max(record->Progress[levelIndex], code);
}

// Returns the name that OpenNextLevel fills in, or an empty string when the index has no pack or
// nothing was filled in.
std::string OpenNextLevelOf(int packIndex, int levelIndex) {
    std::string fileName;
    if (const LevelPack* pack = GetLevelPack(packIndex)) OpenNextLevel(pack->Name, levelIndex, fileName);
    return fileName;
}

void MarkLevelPlayed() {
    SettingsInstance.FirstLaunch = false;
    // A negative count is left as it is, so -1 stays -1 while 4 becomes 5. The clamped addition
    // keeps a full counter from overflowing.
    if (SettingsInstance.RateCount >= 0)
        SettingsInstance.RateCount = AddClamped(SettingsInstance.RateCount, 1);
}

// Scores are not written here; the storeScore hook does that itself after each result.
void SaveProgressFiles() {
    SaveSettings();
    SaveStatisticsTo("statistics.txt");
    StatisticsInstance.SaveSessions("sessions.txt");
}

// Turns a pack index into the pointer GlobalLevelNumber takes, since the game scene and loading
// hooks name packs by index. The level index counts from 0, as in the map's DrawDoors.
int GlobalLevelNumberAt(int packIndex, int levelIndex) {
    return GlobalLevelNumber(GetLevelPack(packIndex), levelIndex);
}

// Functions that already fit are stored as they are. The lambdas wrap calls that need an object,
// such as StatisticsInstance, or an extra argument; they capture nothing and read the globals at
// the time of the call, so the order of installing and loading doesn't matter to them.
void InstallGameSceneHooks() {
    GameSceneHooks& hooks = GameSceneHookTable;
    hooks.getMoney = GetMoney;
    hooks.spendMoney = SpendMoney;
    hooks.addMoney = AddMoney;
    hooks.takeLevelStartEnergy = TakeLevelStartEnergy;
    hooks.onBoostersUsed = [](const std::vector<int>& ids) { StatisticsInstance.OnBoostersUsed(ids); };
    hooks.clearLevelStatistics = [] { StatisticsInstance.ClearLevelCounters(); };
    hooks.initAchievements = InitAchievements;
    hooks.hasPendingAchievement = HasPendingAchievement;
    hooks.onLevelEnd = [](int score, bool playedOut) { StatisticsInstance.OnLevelEnd(score, playedOut); };
    hooks.updateAchievements = UpdateAchievements;
    hooks.keepPendingAchievements = KeepPendingAchievements;
    hooks.hasWaitingAchievement = HasWaitingAchievement;
    hooks.analyticsEvent = Analytics::Event;
    hooks.analyticsListEvent = Analytics::ListEvent;
    hooks.analyticsPurchase = Analytics::PurchaseEvent;
    hooks.hasLifetimeRevenue = IsPayingPlayer;
    hooks.isPayingPlayer = IsPayingPlayer;
    hooks.globalLevelNumber = GlobalLevelNumberAt;
    hooks.levelPath = LevelPackPath;
    hooks.getMoneyReward = GetMoneyReward;
    hooks.raisePackProgress = RaisePackProgress;
    hooks.openNextLevel = OpenNextLevelOf;
    // The player's id is asked for at each call, so the best score follows a change of user.
    hooks.bestScore = [](const std::string& path) { return Scores::Best(UserPlayerId(), path); };
    // The update has to come before the save, or the file would lack the newest result.
    hooks.storeScore = [](const std::string& path, int score) {
        Scores::UpdateCurrentPlayer(path, score);
        SaveScores();
    };
    hooks.markLevelPlayed = MarkLevelPlayed;
    hooks.saveProgressFiles = SaveProgressFiles;
}

// Copies the values as they stand, so it has to be called after loadSettings, and again if a later
// change matters. FirstLaunch, for one, turns false as soon as MarkLevelPlayed has run.
LoadingOptions ReadOptions() {
    const Settings& s = SettingsInstance;
    LoadingOptions options;
    options.fullScreen = s.FullScreen;
    options.customCursor = s.CustomCursor;
    options.sound = s.Sound;
    options.music = s.Music;
    options.firstLaunch = s.FirstLaunch;
    options.gpgLoginAtStart = s.GPGLoginAtStart;
    return options;
}

// The caller decides which files are read: the hooks for level packs and achievement rewards pass
// its file name straight on.
void InstallLoadingHooks() {
    LoadingHooks& hooks = LoadingHookTable;
    hooks.loadSettings = [] { LoadSettings(); };
    hooks.saveSettings = [] { SaveSettings(); };
    hooks.readOptions = ReadOptions;
    hooks.initAnalytics = Analytics::Init;
    hooks.loadLevelPacks = [](const std::string& fileName) { LoadLevelPacks(fileName); };
    hooks.createLevelPackProgress = CreateLevelPackProgress;
    hooks.loadScores = [] { LoadScores(); };
    hooks.loadStatistics = LoadStatistics;
    hooks.createAchievements = CreateAchievements;
    hooks.loadAchievementRewards = [](const std::string& fileName) { LoadAchievementRewards(fileName); };
    hooks.locateLevel = LocateLevel;
    hooks.currentPackIndex = &CurrentPackIndex;
    hooks.currentLevelNumber = &CurrentLevelNumber;
    hooks.nextPackIndex = &NextPackIndex;
    hooks.globalLevelNumber = GlobalLevelNumberAt;
}

}  // namespace

// Other field hooks, such as those for effects, have to be installed before this call, because the
// wrapper forwards to whatever GetFieldHooks returns now. A second call assigns the three tables
// again with the same entries; only the field part needs a check.
void InstallProgressHooks() {
    InstallEngineHooks();
    InstallGameSceneHooks();
    InstallLoadingHooks();
    // Installing twice must not wrap our own hooks around themselves; any other hooks installed
    // since are wrapped afresh, and the old wrapper is no one's hooks any more.
    FieldHooks& current = GetFieldHooks();
    // Compares addresses to see whether our wrapper is still the one in force. A wrapper around a
    // wrapper would count each chain, turn score and destroyed obstacle twice.
    if (InstalledFieldHooks && &current == InstalledFieldHooks.get()) return;
    auto hooks = std::make_unique<ProgressFieldHooks>(current);
    // The new wrapper is put in force before the move below destroys the old one, so the installed
    // pointer doesn't refer to a dead object in between.
    SetFieldHooks(hooks.get());
    InstalledFieldHooks = std::move(hooks);
}
