#pragma once
// Level scene tests: the game scene fixture, with recording scenes and a log of its hooks.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/TileSize.h"
#include "engine/graphics/Graphics.h"
#include "engine/platform/Frame.h"
#include "engine/ui/BaseScene.h"
#include "engine/ui/GUIElementList.h"
#include "engine/ui/GameHooks.h"
#include "game/field/Field.h"
#include "game/field/FieldHooks.h"
#include "game/field/GameplayParams.h"
#include "game/field/Level.h"
#include "game/level/GameScene.h"
#include "game/level/GameSceneHooks.h"
#include "game/level/SoundCues.h"

// A scene that only notes how it was entered and left.
class RecordingScene : public BaseScene {
public:
    void Init() override { ++inits; }
    void Resume() override { ++resumes; }
    void Release(bool toParent) override {
        ++releases;
        BaseScene::Release(toParent);
    }
    int inits = 0;
    int resumes = 0;
    int releases = 0;
};

// What the hooks were asked, in order, and the answers they give.
struct HookLog {
    std::vector<std::string> calls;
    int gold = 1000;
    int energy = 3;
    int bestScore = 0;
    int reward = 40;
    bool pendingAchievement = false;
    bool waitingAchievement = false;
    bool comicAfterLevel = false;
    std::string nextLevel = "level0102.lvl";
    std::vector<std::vector<int>> events;
    int notEnoughMoneyItem = -2;
};

extern HookLog* ActiveLog;

// Fresh globals, the scene's hooks pointing at ActiveLog, and a layout given control by control.
class GameSceneTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A level from desc keys on the striped field: colours along every diagonal.
    void LoadTestLevel(const std::string& keys);
    // The layout the scene reads instead of its files (kept while the screen size stays).
    void AddControl(const std::string& name, const RectF& rect);
    void AddStandardLayout();
    // The scene becomes current at once (no scene is current yet).
    void StartScene();
    // Frames of stepMs through the scene's update until the field reaches the state.
    bool RunUntil(FieldState state, float limitMs = 20000.0f, float stepMs = 16.0f);
    PointF CellPoint(int row, int col) const;
    bool Called(const std::string& call) const;
    int IndexOf(const std::string& call) const;

    HookLog log;
    RecordingScene pause, boosterInfo, continueOffer, notEnoughMoney, achievements, comics, levelEnd, map;
    int packIndex = 0;
    int levelNumber = 1;
    int nextPack = -1;
};
