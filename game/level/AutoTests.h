#pragma once
// Level scene: the automatic test runs of "autotests.desc", their scenes and report files.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/ui/BaseScene.h"
#include "game/level/GameScene.h"

class DescFile;

// One test case of "autotests.desc": a level of a pack played Runs times by the automatic player,
// with one report row per run.
struct AutoTest {
    std::string Pack;
    int Level = -1;
    int Runs = 0;
    int GoodHintsPctg = 0;
    bool AddEndLevelBonus = false;
    std::vector<int> Boosters;
    int RunsDone = 0;
    // The report: the header, then one row per run.
    std::vector<std::string> Lines;

    AutoTest();
    explicit AutoTest(const DescFile& section);
    void Load(const DescFile& section);
    void WriteHeader();
    // The row of the run that just ended, from LevelInstance and CurrentField.
    void AddResultRow();
    // Into the save folder; false (logged) when the file could not be written.
    bool SaveResults() const;
};

// "autotest_" + pack + level + "_" + local YYYYMMDDhhmmss + ".txt".
std::string AutoTestReportName(const std::string& pack, int level, int64_t unixSeconds);

extern std::vector<AutoTest> AutoTests;
extern int CurrentAutoTest;
// Set by the pause button of a run: the case is written at the next visit and nothing else runs.
extern bool AutoTestStopRequested;

// AutoTestEnabled (Field.h) from "Enabled", then every "<AutoTest>" section appended to AutoTests.
// A missing file changes nothing.
void LoadAutoTests(const std::string& fileName);

// What the test runs need from the progression, which match play may not include.
struct AutoTestHooks {
    // The index of the level pack of that name, -1 when there is none.
    int (*findPackIndex)(const std::string& name) = nullptr;
};

extern AutoTestHooks AutoTestHookTable;

// Between runs: writes the report of a finished case and prepares the next run, if any.
class StartAutoTestScene : public BaseScene {
public:
    void Init() override;
    void Update() override;

    // The level of the current case is loaded and waits for the run scene.
    bool RunPrepared = false;
    // The loading steps open the tests in place of the title flow: such a session is for the tests
    // alone and quits (status 0) after the last case; otherwise the game goes back to the map.
    bool QuitWhenDone = true;

private:
    void FinishSession();
};

// One run: the game scene with an AutoPlayField choosing the chains, and nothing settled at its end.
class RunAutoTestScene : public GameScene {
public:
    void Init() override;
    void Release(bool toParent) override;
    void Update() override;
    void DrawOverlay() override;
    void OnMouseUp(float x, float y) override;
};

extern StartAutoTestScene StartAutoTestSceneInstance;
extern RunAutoTestScene RunAutoTestSceneInstance;

// Tests only: no cases, nothing enabled or requested.
void ResetAutoTests();
