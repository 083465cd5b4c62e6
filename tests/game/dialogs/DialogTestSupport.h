#pragma once
// Dialog tests: the fixture with a null renderer, recording scenes and a fake world behind the dialog hooks.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/FileSystem.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/NullRenderer.h"
#include "engine/graphics/TextureManager.h"
#include "engine/ui/BaseScene.h"
#include "engine/ui/Button.h"
#include "engine/ui/GUIElementList.h"
#include "engine/ui/GameHooks.h"
#include "game/dialogs/DialogHooks.h"
#include "game/field/Field.h"
#include "game/field/GameplayParams.h"
#include "game/field/Level.h"
#include "game/level/GameSceneHooks.h"
#include "tests/support/TempDir.h"

// Records the switching calls it gets, as "name.op".
class RecordingScene : public BaseScene {
public:
    RecordingScene(const char* name, std::vector<std::string>& log) : name_(name), log_(log) {}
    void Init() override { log_.push_back(name_ + ".init"); }
    void Release(bool toParent) override {
        log_.push_back(name_ + (toParent ? ".release(true)" : ".release(false)"));
        Parent = nullptr;
    }
    void Resume() override { log_.push_back(name_ + ".resume"); }
    void Suspend() override { log_.push_back(name_ + ".suspend"); }
    void Relayout() override {}

private:
    std::string name_;
    std::vector<std::string>& log_;
};

struct Spend {
    int kind;
    int amount;
    bool operator==(const Spend& other) const { return kind == other.kind && amount == other.amount; }
};

struct ListEventRecord {
    int type;
    std::vector<int> values;
    bool operator==(const ListEventRecord& other) const {
        return type == other.type && values == other.values;
    }
};

// The purse, packs and analytics the dialogs see, kept in plain statics so the hooks can reach them.
struct FakeWorld {
    static int money[5];
    static std::vector<Spend> spent;
    static std::vector<Spend> added;
    static DialogBoosterOffer offers[3];
    static std::vector<ListEventRecord> listEvents;
    static std::vector<std::pair<int, int>> events;
    static int saves;
    static bool sound;
    static bool music;
    static int packLevels[2];
    static int packIndex;
    static int levelNumber;
    static int nextPack;
    static int lastOpen[2];
    static std::vector<std::pair<std::string, int>> friends;

    static void Reset();
};

// A landscape 2048 x 1536 screen (layout units are pixels) with one layout group file, "common",
// holding every control the dialogs place buttons on; no textures, so nothing is drawn.
class DialogTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    void SetScreen(int width, int height);
    // A press and a release at the button's centre.
    void Click(BaseScene& scene, Button* button);
    // The pending switch, as the next frame start makes it.
    void NextFrame() { PerformPendingSwitch(); }
    void StartScene(BaseScene& scene);

    TempDir dir;
    NullRenderer* renderer = nullptr;
    std::vector<std::string> log;
    RecordingScene map{"map", log};
    RecordingScene game{"game", log};
};
