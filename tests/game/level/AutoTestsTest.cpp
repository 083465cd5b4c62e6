/*
 * Plays whole automatic test sessions without a window loop and compares their report files with
 * what the levelsim program prints for the same levels. The fixture writes level, gameplay and
 * test files into a temporary folder, Load reads them, Start asks for the first scene, and RunAll
 * steps frames until the start scene has nothing left to prepare. Hooks stand in for the
 * progression and note their calls, so a test can see what a run would have settled. Scenes, hook
 * tables and the current case are globals, so SetUp and TearDown both reset them.
 */
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/DescFile.h"
#include "engine/core/FileSystem.h"
#include "engine/core/Random.h"
#include "engine/core/TileSize.h"
#include "engine/graphics/Graphics.h"
#include "engine/platform/Frame.h"
#include "engine/platform/WindowProc.h"
#include "engine/ui/BaseScene.h"
#include "engine/ui/Button.h"
#include "engine/ui/GUIElementList.h"
#include "game/field/AutoPlayRun.h"
#include "game/field/Field.h"
#include "game/field/FieldHooks.h"
#include "game/field/GameplayParams.h"
#include "game/field/Level.h"
#include "game/level/AutoTests.h"
#include "game/level/ChipSprites.h"
#include "game/level/GameEffects.h"
#include "game/level/GameSceneFieldHooks.h"
#include "game/level/GameSceneHooks.h"
#include "game/level/GameTextures.h"
#include "tests/support/TempDir.h"

namespace {

// Whatever other tests of this program did to the globals, a run starts from the program's start.
const float StartTileSize = TileSize;
const float StartAssetScale = AssetScale;

// A fixed step makes the frames of a run the same on every machine, whatever time they really
// take.
constexpr float StepMs = 16.0f;

// The 0 tokens give random colours, so the grid depends on the generator's state as well as on the
// weights. Silver and gold follow from the score to complete: 2000 gives 4000 and 6000.
std::string LevelText(const std::string& subset, const std::string& weights, int moves, int complete) {
    std::string text = "<Level>\n{\nMode = 0\nSubset = " + subset + "\nRandom = " + weights +
                       "\nFullMoves = " + std::to_string(moves) +
                       "\nCompleteScore = " + std::to_string(complete) +
                       "\nSilverScore = " + std::to_string(complete * 2) +
                       "\nGoldScore = " + std::to_string(complete * 3) + "\nField = {\n";
    for (int row = 0; row < 8; ++row) text += "0 0 0 0 0 0 0 0\n";
    return text + "}\n}\n";
}

// Both the scene and levelsim read this text from the data folder, so their scores come from the
// same numbers.
const char* const GameplayText =
    "ScorePerTile = 50\nSelectedTilesMultiplier = 1, 1, 1, 1, 1.1, 1.2, 1.4\nScorePerWildcard = 1500\n"
    "TilesPerLightning = 5\nLightningBonus = 1\nTilesPerBomb = 10\nBombBonus = 6\nBombChain = 4\n"
    "WildcardAtStart = 1, 2\nBombAtStart = 1, 2\nLightningAtStart = 1, 2\n";

// Two packs: "alpha" (level 1) and "beta" (level 2), as the progression would name their files.
const char* const PackNames[] = {"alpha", "beta"};

// The first case sets every key and the second leaves hints, end bonus and boosters to their
// defaults. The section between them has the same keys under another name and must not count as a
// case.
const char* const TwoCases =
    "Enabled = 1\n"
    "<AutoTest>\n{\nPack = alpha\nLevel = 1\nRuns = 2\nGoodHintsPctg = 24\nAddEndLevelBonus = 1\n"
    "Boosters = 1, 7\n}\n"
    "<Other>\n{\nPack = alpha\nLevel = 1\nRuns = 5\n}\n"
    "<AutoTest>\n{\nPack = beta\nLevel = 2\nRuns = 3\n}\n";

// What the game scene asked the progression, which a test run must never settle with.
std::vector<std::string>* Calls = nullptr;

// Calls is null outside a test, and the hooks then do nothing.
void Note(const std::string& call) {
    if (Calls) Calls->push_back(call);
}

int FindPackIndex(const std::string& name) {
    for (int i = 0; i < 2; ++i)
        if (name == PackNames[i]) return i;
    return -1;
}

// The number is padded to two digits, so pack 0 and level 1 give alpha01.lvl. A pack outside the
// two gives an empty path, which is how an unknown pack name with index -1 ends up without a
// level.
std::string PackLevelPath(int pack, int number) {
    if (pack < 0 || pack > 1) return std::string();
    return PackNames[pack] + std::string(number < 10 ? "0" : "") + std::to_string(number) + ".lvl";
}

void InstallSceneHooks() {
    GameSceneHooks& h = GameSceneHookTable;
    // Starting from an empty table drops whatever an earlier test put there, such as its own map
    // or pause scene.
    h = GameSceneHooks();
    h.levelPath = PackLevelPath;
    // Six levels to a pack: pack 1 with index 1 gives 1 * 6 + 1 + 1 = 8.
    h.globalLevelNumber = [](int pack, int index) { return pack * 6 + index + 1; };
    h.takeLevelStartEnergy = [] { Note("takeEnergy"); };
    h.addMoney = [](int kind, int amount) {
        Note("add " + std::to_string(kind) + " " + std::to_string(amount));
    };
    h.raisePackProgress = [](int, int, int) { Note("progress"); };
    h.openNextLevel = [](int, int) {
        Note("openNextLevel");
        return std::string();
    };
    h.storeScore = [](const std::string&, int) { Note("storeScore"); };
    h.onLevelEnd = [](int, bool) { Note("levelEnd"); };
    h.markLevelPlayed = [] { Note("markLevelPlayed"); };
    h.saveProgressFiles = [] { Note("save"); };
}

// A folder that cannot be opened gives an empty list. The order of the names is whatever readdir
// returns, so callers must not rely on it.
std::vector<std::string> ListFolder(const std::string& path) {
    std::vector<std::string> names;
    if (DIR* dir = opendir(path.c_str())) {
        while (dirent* entry = readdir(dir)) {
            std::string name = entry->d_name;
            if (name != "." && name != "..") names.push_back(name);
        }
        closedir(dir);
    }
    return names;
}

class AutoTestRuns : public testing::Test {
protected:
    void SetUp() override {
        // Report names carry the local time, so the zone is fixed, and tzset makes the C library
        // take it over.
        setenv("TZ", "UTC", 1);
        tzset();
        // Level and gameplay files are written scrambled, while Load writes autotests.desc as
        // plain text.
        dir.Write("data/alpha01.lvl", Scrambled(LevelText("r, g, b, y", "1, 1, 1, 1", 12, 2000)));
        dir.Write("data/beta02.lvl", Scrambled(LevelText("r, g, b, y, p", "3, 1, 1, 2, 1", 9, 1500)));
        dir.Write("data/gameplay.desc", Scrambled(GameplayText));
        // A file that is no report, so that tests can tell an untouched save folder from one that
        // was written to.
        dir.Write("save/keep.txt", "x");
        ResetAutoTests();
        ResetFrameClock();
        LevelInstance = Level();
        GameplayParams::SetDefaults();
        SetFieldHooks(nullptr);
        CurrentScene = nullptr;
        PendingScene = nullptr;
        GUIElementList::DeleteAll();
        TileSize = StartTileSize;
        AssetScale = StartAssetScale;
        FrameTimeMs = StepMs;
        InstallSceneHooks();
        AutoTestHookTable.findPackIndex = FindPackIndex;
        Calls = &calls;
        ClearQuitRequest();
    }
    void TearDown() override {
        GUIElementList::DeleteAll();
        // The scene object outlives the test. Its pointers are cleared once the elements are
        // deleted, and controlsCreated goes back to false so that the next test builds its
        // controls anew.
        RunAutoTestScene& scene = RunAutoTestSceneInstance;
        scene.pauseButton = nullptr;
        scene.boosterInfoButton = nullptr;
        scene.scoreControl = nullptr;
        scene.buyButton = nullptr;
        for (Button*& button : scene.actionButtons) button = nullptr;
        scene.layout.controls.clear();
        scene.controlsCreated = false;
        delete CurrentField;
        CurrentField = nullptr;
        CurrentScene = nullptr;
        PendingScene = nullptr;
        GameSceneHookTable = GameSceneHooks();
        AutoTestHookTable = AutoTestHooks();
        ResetAutoTests();
        SetWallClockSource(nullptr);
        ChipSprites::Free();
        GameTextures::UnloadPackStyle();
        // The list belongs to the fixture, so the global pointer must let go of it before the
        // fixture is destroyed.
        Calls = nullptr;
        ClearQuitRequest();
    }

    static std::string Scrambled(std::string text) {
        ScrambleText(text);
        return text;
    }
    // The data folder with this "autotests.desc" (none for null), read as loading reads it.
    void Load(const char* autotests) {
        // Written before the file system is set up on the folder. An earlier autotests.desc stays
        // in place when null is passed, so null means a missing file only if nothing was written
        // before.
        if (autotests) dir.Write("data/autotests.desc", autotests);
        FileSystemInstance.Init(dir.File("data"), dir.File("save"));
        GameplayParams::Load("gameplay.desc");
        LoadAutoTests("autotests.desc");
    }
    // Frames as the frame loop runs them, at a fixed step; every case starts from the generator's
    // first state, as each levelsim process does. False when the frames ran out.
    void Start() {
        SetRandState(1);
        // This only asks for the switch. The scene becomes current with the next
        // PerformPendingSwitch, which is why frame loops call that first.
        StartAutoTestSceneInstance.SwitchTo();
    }
    // Runs frames until the start scene is current, has no run prepared and waits for no other
    // scene. The limit turns a session that hangs into a failed test.
    bool RunAll(int frameLimit = 200000) {
        int seenCase = CurrentAutoTest;
        for (int frame = 0; frame < frameLimit; ++frame) {
            PerformPendingSwitch();
            // A new case begins here, and levelsim plays each case in a process of its own, so the
            // generator goes back to the state such a process starts with.
            if (CurrentAutoTest != seenCase) {
                seenCase = CurrentAutoTest;
                SetRandState(1);
            }
            if (CurrentScene == &StartAutoTestSceneInstance && !StartAutoTestSceneInstance.RunPrepared &&
                !PendingScene)
                return true;
            CurrentScene->Update();
            GUIElementList::Update();
            UpdateGameEffects(StepMs);
        }
        return false;
    }
    // The prefix keeps other files of the save folder, such as keep.txt, out of the list.
    std::vector<std::string> Reports() const {
        std::vector<std::string> names;
        for (const std::string& name : ListFolder(dir.File("save")))
            if (name.rfind("autotest_", 0) == 0) names.push_back(name);
        return names;
    }
    // The full name ends in a time that a test cannot know, so the prefix finds it. A missing
    // report returns a text that shows up in the failed comparison.
    std::string Report(const std::string& prefix) const {
        for (const std::string& name : Reports())
            if (name.rfind(prefix, 0) == 0) return dir.Read("save/" + name);
        return "(no report " + prefix + ")";
    }
    // The program is found by a relative path, so the tests have to run from the folder that holds
    // bin. Standard output is the report, and the error output is shown only when the program
    // fails.
    std::string Levelsim(const std::string& arguments) {
        std::string command = "./bin/levelsim --data " + dir.File("data") + " " + arguments + " >" +
                              dir.File("sim.out") + " 2>" + dir.File("sim.err");
        // This returns a wait status and not the exit code itself, so it has to be unpacked before
        // it is compared with 0.
        int raw = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << command << "\n" << dir.Read("sim.err");
        return dir.Read("sim.out");
    }
    // Counts line ends of two characters, so a line without one at the end of the text would not
    // be counted.
    static size_t Lines(const std::string& text) {
        size_t count = 0;
        for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2)) ++count;
        return count;
    }
    int Count(const std::string& call) const {
        int n = 0;
        for (const std::string& c : calls) n += c == call;
        return n;
    }

    TempDir dir;
    std::vector<std::string> calls;
};

TEST_F(AutoTestRuns, TheFileGivesTheCasesInOrderWithTheirKeys) {
    Load(TwoCases);
    EXPECT_TRUE(AutoTestEnabled);
    ASSERT_EQ(AutoTests.size(), 2u) << "only <AutoTest> sections are cases";
    const AutoTest& a = AutoTests[0];
    EXPECT_EQ(a.Pack, "alpha");
    EXPECT_EQ(a.Level, 1);
    EXPECT_EQ(a.Runs, 2);
    EXPECT_EQ(a.GoodHintsPctg, 24);
    EXPECT_TRUE(a.AddEndLevelBonus);
    EXPECT_EQ(a.Boosters, (std::vector<int>{1, 7}));
    // The header is there from loading on, so a case that plays no run still has a line to write.
    EXPECT_EQ(a.Lines, std::vector<std::string>{AutoTestHeaderLine()});
    const AutoTest& b = AutoTests[1];
    EXPECT_EQ(b.Pack, "beta");
    EXPECT_EQ(b.GoodHintsPctg, 0);
    EXPECT_FALSE(b.AddEndLevelBonus);
    EXPECT_TRUE(b.Boosters.empty());
    EXPECT_EQ(b.RunsDone, 0);
}

TEST_F(AutoTestRuns, ReportsMatchWhatLevelsimPrintsForTheSameRuns) {
    Load(TwoCases);
    Start();
    ASSERT_TRUE(RunAll());
    // The index stands one past the last of the two cases once the session is over.
    EXPECT_EQ(CurrentAutoTest, 2);
    EXPECT_EQ(AutoTests[0].RunsDone, 2);
    EXPECT_EQ(AutoTests[1].RunsDone, 3);
    ASSERT_EQ(Reports().size(), 2u);
    std::string alpha = Report("autotest_alpha1_");
    std::string beta = Report("autotest_beta2_");
    // One header line plus one line per run: 1 + 2 = 3 here and 1 + 3 = 4 for beta.
    EXPECT_EQ(Lines(alpha), 3u) << alpha;
    EXPECT_EQ(Lines(beta), 4u) << beta;
    // The options repeat the keys of the case, and the whole text is compared, so a single draw
    // more or less in the scene would show up in the scores.
    EXPECT_EQ(alpha,
              Levelsim("--runs 2 --hints 24 --end-bonus --boosters 1,7 " + dir.File("data/alpha01.lvl")));
    EXPECT_EQ(beta, Levelsim("--runs 3 " + dir.File("data/beta02.lvl")));
}

// An unattended session ends: one for the tests alone quits, any other goes back to the map.
TEST_F(AutoTestRuns, AfterTheLastCaseTheSessionQuitsOrReturnsToTheMap) {
    Load(TwoCases);
    Start();
    ASSERT_TRUE(RunAll());
    EXPECT_TRUE(QuitRequested());
    ClearQuitRequest();

    BaseScene map;
    GameSceneHookTable.mapScene = &map;
    ResetAutoTests();
    Load("Enabled = 1\n<AutoTest>\n{\nPack = beta\nLevel = 2\nRuns = 1\n}\n");
    StartAutoTestSceneInstance.QuitWhenDone = false;
    CurrentScene = nullptr;
    Start();
    // RunAll would carry out the switch to the map and go on, so this loop stops while the map is
    // still pending.
    for (int frame = 0; frame < 200000 && PendingScene != &map; ++frame) {
        PerformPendingSwitch();
        CurrentScene->Update();
        GUIElementList::Update();
        UpdateGameEffects(StepMs);
    }
    EXPECT_EQ(PendingScene, &map);
    EXPECT_FALSE(QuitRequested());
    EXPECT_FALSE(AutoTestEnabled) << "the map plays as usual again";
    // The map is a local object, so both pointers to it are cleared before it goes out of scope.
    PendingScene = nullptr;
    GameSceneHookTable.mapScene = nullptr;
}

TEST_F(AutoTestRuns, ARunTakesItsEnergyAndSettlesNothing) {
    Load(TwoCases);
    Start();
    ASSERT_TRUE(RunAll());
    // Two runs of alpha and three of beta make five. With five calls in all, none of the other
    // hooks can have been called.
    EXPECT_EQ(Count("takeEnergy"), 5);
    EXPECT_EQ(calls.size(), 5u) << "no money, progress, score, statistics or saves: " << calls.back();
}

TEST_F(AutoTestRuns, ACaseWithoutRunsOrWithoutItsLevelWritesTheHeaderOnly) {
    Load(
        "Enabled = 1\n"
        "<AutoTest>\n{\nPack = alpha\nLevel = 1\nRuns = 0\n}\n"
        "<AutoTest>\n{\nPack = gamma\nLevel = 1\nRuns = 4\n}\n"
        "<AutoTest>\n{\nPack = beta\nLevel = 5\nRuns = 4\n}\n"
        "<AutoTest>\n{\nPack = beta\nLevel = 2\nRuns = 1\n}\n");
    Start();
    ASSERT_TRUE(RunAll());
    std::string header = AutoTestHeaderLine() + "\r\n";
    EXPECT_EQ(Report("autotest_alpha1_"), header);
    EXPECT_EQ(Report("autotest_gamma1_"), header);
    EXPECT_EQ(Report("autotest_beta5_"), header);
    EXPECT_EQ(Lines(Report("autotest_beta2_")), 2u);
    EXPECT_EQ(Count("takeEnergy"), 1) << "only the case with its level played";
}

TEST_F(AutoTestRuns, AStopWritesTheCurrentCaseAndStartsNoFurtherRun) {
    Load(TwoCases);
    Start();
    // Ten frames are enough to get through the start scene and into the first run, but not to
    // finish it.
    for (int frame = 0; frame < 10; ++frame) {
        PerformPendingSwitch();
        CurrentScene->Update();
    }
    ASSERT_EQ(CurrentScene, &RunAutoTestSceneInstance);
    AutoTestStopRequested = true;
    ASSERT_TRUE(RunAll());
    EXPECT_EQ(AutoTests[0].RunsDone, 1) << "the run under way ends as usual";
    EXPECT_EQ(AutoTests[1].RunsDone, 0);
    // The second case was not reached, so it leaves no report at all, not even one with just the
    // header.
    ASSERT_EQ(Reports().size(), 1u);
    EXPECT_EQ(Lines(Report("autotest_alpha1_")), 2u);
    EXPECT_EQ(Count("takeEnergy"), 1);
}

TEST_F(AutoTestRuns, ThePauseButtonAsksForAStopInsteadOfPausing) {
    BaseScene pause;
    GameSceneHookTable.pauseScene = &pause;
    RunAutoTestScene& scene = RunAutoTestSceneInstance;
    for (const char* name : {"pause", "pause_hl"}) {
        GUIControl control;
        control.Name = name;
        control.rect = RectF(900, 10, 980, 90);
        // The click at (940, 50) below hits the middle of this rectangle.
        scene.layout.controls.push_back(control);
    }
    scene.layout.lastScreenWidth = ScreenWidth;
    scene.layout.lastScreenHeight = ScreenHeight;
    Load(TwoCases);
    Start();
    // The first switch enters the start scene, its update prepares the run and asks for the run
    // scene, and the second switch enters that one.
    PerformPendingSwitch();
    CurrentScene->Update();
    PerformPendingSwitch();
    ASSERT_EQ(CurrentScene, &scene);
    ASSERT_NE(scene.pauseButton, nullptr);
    scene.OnMouseDown(940, 50);
    scene.OnMouseUp(940, 50);
    EXPECT_TRUE(AutoTestStopRequested);
    // A pause scene is installed above, so a button that still paused would have left it pending
    // here.
    EXPECT_EQ(PendingScene, nullptr);
    ASSERT_TRUE(RunAll());
    EXPECT_EQ(AutoTests[0].RunsDone, 1);
    EXPECT_EQ(Reports().size(), 1u);
}

TEST_F(AutoTestRuns, GlowsAndStarsFollowTheRunSceneWhileTestsRun) {
    GUIControl glow;
    glow.Name = "bp_glow1";
    glow.rect = RectF(10, 20, 30, 60);
    RunAutoTestSceneInstance.layout.controls.push_back(glow);
    RunAutoTestSceneInstance.StarMarkPositions[1] = PointF(7, 9);
    GameSceneFieldHooks hooks;
    // With this flag on, the hooks take their positions from the run scene's layout.
    AutoTestEnabled = true;
    PointF centre = hooks.WildcardGlowCentre();
    PointF star = hooks.StarMarkPosition(2);
    // The centre lies halfway between the edges: (10 + 30) / 2 = 20 and (20 + 60) / 2 = 40. Stars
    // are numbered from 1, so star 2 reads index 1.
    EXPECT_EQ(centre.x, 20.0f);
    EXPECT_EQ(centre.y, 40.0f);
    EXPECT_EQ(star.x, 7.0f);
    EXPECT_EQ(star.y, 9.0f);
}

TEST_F(AutoTestRuns, AMissingOrMalformedFileDoesNothing) {
    // The missing file has to come first, because each later text stays in the folder until the
    // next one replaces it. The last entry has a valid case but is switched off.
    const char* files[] = {
        nullptr,
        "",
        "\x01\x02garbage{{{",
        "Enabled = 1\n",
        "Enabled = 1\n<Other>\n{\nPack = alpha\nLevel = 1\nRuns = 2\n}\n",
        "Enabled = 0\n<AutoTest>\n{\nPack = alpha\nLevel = 1\nRuns = 2\n}\n",
    };
    for (const char* file : files) {
        ResetAutoTests();
        Load(file);
        EXPECT_FALSE(AutoTestEnabled) << (file ? file : "(missing)");
    }
    EXPECT_TRUE(Reports().empty());
}

TEST_F(AutoTestRuns, TheReportNameCarriesPackLevelAndLocalTime) {
    // Pack and level are joined without a separator, so level01 and 3 become level013. The time
    // follows as year, month, day, hour, minute and second. Adding 300 days in UTC changes the
    // date but keeps the final 030405.
    EXPECT_EQ(AutoTestReportName("level01", 3, 1767323045), "autotest_level013_20260102030405.txt");
    EXPECT_EQ(AutoTestReportName("x", 12, 1767323045 + 86400 * 300), "autotest_x12_20261029030405.txt");
}

TEST_F(AutoTestRuns, APackNameThatIsNoFileNameWritesNothing) {
    Load(nullptr);
    // A slash could lead out of the save folder, and names with a space or a tab are refused as
    // well.
    for (const char* pack : {"../escape", "a/b", "sp ace", "tab\tbed"}) {
        AutoTest test;
        test.Pack = pack;
        test.Level = 1;
        EXPECT_FALSE(test.SaveResults()) << pack;
    }
    EXPECT_EQ(ListFolder(dir.File("save")), std::vector<std::string>{"keep.txt"});
    // The folder above is searched too, since that is where a name starting with ../ would have
    // put its report.
    for (const std::string& name : ListFolder(dir.Path()))
        EXPECT_EQ(name.find("autotest_"), std::string::npos) << name;
}

}  // namespace
