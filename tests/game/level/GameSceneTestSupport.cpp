/*
 * Stands in for what the level scene calls outside itself, using lambdas that write to one shared
 * log, so a test can run the real scene and then check which calls it made and in what order.
 * SetUp points ActiveLog at the fixture's own log, resets the shared globals and fills the hook
 * table; TearDown takes all pointers into the fixture out again before it is destroyed. In
 * between, a test supplies a level and a layout, starts the scene and steps it with RunUntil. Log
 * entries are found by their exact text, so the wording in the hooks is part of what tests rely
 * on.
 */
#include "GameSceneTestSupport.h"

// Set only between SetUp and TearDown. The hook lambdas capture nothing and reach the running test
// through this pointer, without checking it for null.
HookLog* ActiveLog = nullptr;

namespace {

void Note(const std::string& call) {
    ActiveLog->calls.push_back(call);
}

// Hooks that act leave a note, while plain queries such as getMoney, bestScore and
// hasPendingAchievement answer silently, so polling them does not shift the order of the log.
// Analytics go to a separate list, events, and so have no place in that order.
void InstallHooks(GameSceneHooks& h) {
    h.clearBoosterInfoIds = [] { Note("clearBoosterInfoIds"); };
    h.setNotEnoughMoney = [](bool isGold, int item) {
        Note(std::string("setNotEnoughMoney ") + (isGold ? "gold " : "coins ") + std::to_string(item));
        ActiveLog->notEnoughMoneyItem = item;
    };
    h.setAchievementAfterLevel = [] { Note("achievementAfterLevel"); };
    h.prepareComicsAfterLevel = [](const std::string& name) {
        Note("comics? " + name);
        return ActiveLog->comicAfterLevel;
    };
    // Kind 1 reads gold and kind 2 energy; any other kind has a balance of 0.
    h.getMoney = [](int kind) { return kind == 1 ? ActiveLog->gold : kind == 2 ? ActiveLog->energy : 0; };
    h.spendMoney = [](int kind, int amount) {
        Note("spend " + std::to_string(kind) + " " + std::to_string(amount));
        // Only gold is really taken, and it stops at 0: spending 1200 of 1000 leaves 0, not -200.
        // Other kinds are noted but change no balance.
        if (kind == 1) ActiveLog->gold = std::max(0, ActiveLog->gold - amount);
    };
    h.addMoney = [](int kind, int amount) {
        // Noted only. The balance stays as it was, so a reward shows up in the log and not through
        // getMoney.
        Note("add " + std::to_string(kind) + " " + std::to_string(amount));
    };
    h.takeLevelStartEnergy = [] {
        Note("takeEnergy");
        ActiveLog->energy = std::max(0, ActiveLog->energy - 1);
    };
    h.onBoostersUsed = [](const std::vector<int>& b) { Note("boostersUsed " + std::to_string(b.size())); };
    h.clearLevelStatistics = [] { Note("clearLevelStatistics"); };
    h.initAchievements = [] { Note("initAchievements"); };
    h.hasPendingAchievement = [] { return ActiveLog->pendingAchievement; };
    h.onLevelEnd = [](int score, bool playedOut) {
        Note("levelEnd " + std::to_string(score) + (playedOut ? " out" : " left"));
    };
    h.updateAchievements = [] { Note("updateAchievements"); };
    h.keepPendingAchievements = [] { Note("keepPendingAchievements"); };
    h.hasWaitingAchievement = [] { return ActiveLog->waitingAchievement; };
    h.analyticsEvent = [](int type, int a, int b) { ActiveLog->events.push_back({type, a, b}); };
    h.analyticsListEvent = [](int type, const std::vector<int>& values) {
        // The type comes first and the values follow: type 7 with values 1 and 2 is stored as 7,
        // 1, 2.
        std::vector<int> event = {type};
        event.insert(event.end(), values.begin(), values.end());
        ActiveLog->events.push_back(event);
    };
    h.analyticsPurchase = [](int type, int item, int price) {
        ActiveLog->events.push_back({type, item, price});
    };
    h.lowerInterstitialCooldown = [] { Note("lowerInterstitialCooldown"); };
    // Six levels to a pack, both arguments counted from 0 and the result from 1: pack 2, index 3
    // gives 2 * 6 + 3 + 1 = 16.
    h.globalLevelNumber = [](int pack, int index) { return pack * 6 + index + 1; };
    h.levelPath = [](int pack, int number) {
        // The pack is raised by one but the number is used as given, without padding: pack 0,
        // number 3 gives level1_3.lvl.
        return "level" + std::to_string(pack + 1) + "_" + std::to_string(number) + ".lvl";
    };
    h.getMoneyReward = [](int, int, int stars) {
        Note("reward for " + std::to_string(stars));
        // The answer is the same for any star count; the note is what shows how many stars were
        // passed.
        return ActiveLog->reward;
    };
    h.raisePackProgress = [](int pack, int index, int code) {
        Note("progress " + std::to_string(pack) + " " + std::to_string(index) + " " + std::to_string(code));
    };
    h.openNextLevel = [](int, int) {
        Note("openNextLevel");
        return ActiveLog->nextLevel;
    };
    h.bestScore = [](const std::string&) { return ActiveLog->bestScore; };
    h.storeScore = [](const std::string& name, int score) {
        // Does not feed back into bestScore, which keeps answering with the value the test put in
        // the log.
        Note("store " + name + " " + std::to_string(score));
    };
    h.updatePlayerLevel = [](const std::string& next) { Note("playerLevel " + next); };
    h.markLevelPlayed = [] { Note("markLevelPlayed"); };
    h.saveProgressFiles = [] { Note("save"); };
}

}  // namespace

void GameSceneTest::SetUp() {
    ActiveLog = &log;
    LevelInstance = Level();
    GameplayParams::SetDefaults();
    // A fixed seed gives each test the same random sequence, whatever ran before it.
    SetRandState(1);
    ResetRandomCues();
    SetFieldHooks(nullptr);
    CurrentScene = nullptr;
    PendingScene = nullptr;
    GUIElementList::DeleteAll();
    ScreenWidth = 1024.0f;
    ScreenHeight = 768.0f;
    TileSize = 80.0f;
    FrameTimeMs = 16.0f;
    GameMusicCounter = 1;
    // Starting from an empty table drops any hook a previous test replaced, before the lambdas and
    // the scene pointers go in.
    GameSceneHookTable = GameSceneHooks();
    GameSceneHooks& h = GameSceneHookTable;
    InstallHooks(h);
    h.pauseScene = &pause;
    h.boosterInfoScene = &boosterInfo;
    h.continueScene = &continueOffer;
    h.notEnoughMoneyScene = &notEnoughMoney;
    h.achievementScene = &achievements;
    h.comicsScene = &comics;
    h.levelEndScene = &levelEnd;
    h.mapScene = &map;
    GameHookTable.currentPackIndex = &packIndex;
    GameHookTable.currentLevelNumber = &levelNumber;
    GameHookTable.nextPackIndex = &nextPack;
    // The scene is a global that outlives each test, so its state is reset by hand here.
    GameScene& scene = GameSceneInstance;
    scene.layout.controls.clear();
    // With the recorded size equal to the current one, the scene keeps the controls added by the
    // test. Changing ScreenWidth or ScreenHeight afterwards breaks that match.
    scene.layout.lastScreenWidth = ScreenWidth;
    scene.layout.lastScreenHeight = ScreenHeight;
    scene.Parent = nullptr;
    scene.covered = false;
    scene.controlsCreated = false;
    scene.pauseButton = nullptr;
    scene.boosterInfoButton = nullptr;
    scene.scoreControl = nullptr;
    scene.buyButton = nullptr;
    for (Button*& button : scene.actionButtons) button = nullptr;
}

void GameSceneTest::TearDown() {
    GUIElementList::DeleteAll();
    GameScene& scene = GameSceneInstance;
    scene.pauseButton = nullptr;
    scene.boosterInfoButton = nullptr;
    scene.scoreControl = nullptr;
    scene.buyButton = nullptr;
    // Taken by reference so that the array slot itself is cleared, not a copy of the pointer.
    for (Button*& button : scene.actionButtons) button = nullptr;
    scene.layout.controls.clear();
    // Deleting a null pointer does nothing, so tests that never load a level may end here too.
    delete CurrentField;
    CurrentField = nullptr;
    CurrentScene = nullptr;
    PendingScene = nullptr;
    GameSceneHookTable = GameSceneHooks();
    GameHookTable.currentPackIndex = nullptr;
    GameHookTable.currentLevelNumber = nullptr;
    GameHookTable.nextPackIndex = nullptr;
    // Cleared last, so that a note made during the cleanup above still has a log to go to.
    ActiveLog = nullptr;
}

// The keys go in as whole lines ahead of the field. Each row is the one above moved one cell
// right, so a cell's colour is (col - row) mod 3 + 1: row 1, column 0 gives 3. Side neighbours
// therefore always differ in colour.
void GameSceneTest::LoadTestLevel(const std::string& keys) {
    std::string text = "<Level>\n{\nSubset = a, b, c\nRandom = 1, 1, 1\n" + keys + "\nField = {\n";
    const char* rows[] = {"1 2 3 1 2 3 1 2", "3 1 2 3 1 2 3 1", "2 3 1 2 3 1 2 3", "1 2 3 1 2 3 1 2",
                          "3 1 2 3 1 2 3 1", "2 3 1 2 3 1 2 3", "1 2 3 1 2 3 1 2", "3 1 2 3 1 2 3 1"};
    for (const char* row : rows) text += std::string(row) + "\n";
    text += "}\n}\n";
    // A failed ASSERT returns from this helper only; the calling test carries on unless it checks
    // for the failure itself.
    ASSERT_TRUE(LoadLevelFromText("test.lvl", text));
}

void GameSceneTest::AddControl(const std::string& name, const RectF& rect) {
    GUIControl control;
    control.Name = name;
    control.rect = rect;
    GameSceneInstance.layout.controls.push_back(control);
}

void GameSceneTest::AddStandardLayout() {
    AddControl("mount_up", RectF(0, 0, 200, 768));
    AddControl("mount_down", RectF(0, 600, 200, 768));
    AddControl("pause", RectF(900, 10, 980, 90));
    AddControl("pause_hl", RectF(900, 10, 980, 90));
    AddControl("booster_info_button", RectF(900, 100, 980, 180));
    AddControl("booster_info_button_hl", RectF(900, 100, 980, 180));
    AddControl("buy_button", RectF(900, 200, 980, 280));
    for (int k = 0; k < 3; ++k) {
        float y = 300.0f + 100.0f * k;
        AddControl("rect_ingame" + std::to_string(k), RectF(10, y, 90, y + 80));
    }
    // Digit places run from right to left, edge to edge: 0 spans x 100 to 110 and 5 spans 50 to
    // 60.
    for (int k = 0; k < 6; ++k)
        AddControl("rect_score" + std::to_string(k), RectF(100 - 10 * k, 0, 110 - 10 * k, 20));
}

void GameSceneTest::StartScene() {
    GameSceneInstance.SwitchTo();
}

// The state is tested before each step, so a field already in it runs no frame, and once more at
// the end to count the last frame. The defaults allow 20000 / 16 = 1250 frames. FrameTimeMs keeps
// stepMs afterwards.
bool GameSceneTest::RunUntil(FieldState state, float limitMs, float stepMs) {
    FrameTimeMs = stepMs;
    for (float t = 0.0f; t < limitMs; t += stepMs) {
        if (CurrentField && CurrentField->State == state) return true;
        GameSceneInstance.Update();
        GUIElementList::Update();
    }
    return CurrentField && CurrentField->State == state;
}

// Needs a loaded field; CurrentField is not checked.
PointF GameSceneTest::CellPoint(int row, int col) const {
    return CurrentField->CellCentre(row, col);
}

bool GameSceneTest::Called(const std::string& call) const {
    return IndexOf(call) >= 0;
}

// Gives the first match, so a repeated call is placed at its earliest occurrence. The -1 for a
// missing call is below every real index: when comparing two positions for order, check that both
// calls were made.
int GameSceneTest::IndexOf(const std::string& call) const {
    for (size_t i = 0; i < log.calls.size(); ++i)
        if (log.calls[i] == call) return static_cast<int>(i);
    return -1;
}
