/*
 * Tests how scenes replace one another, and how the resource bar and level advance use the game's
 * hooks. SwitchTo makes the first scene current at once; later it stores the request in
 * PendingScene, and PerformPendingSwitch picks the callbacks from the Parent links between the old
 * and new scene. Scenes write these callbacks to the shared Calls log, which tests clear after
 * their setup so that just the step under test is compared. The current scene, pending scene and
 * hook table are globals, so they are reset between tests.
 */
#include "engine/ui/BaseScene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/graphics/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/GUIElement.h"
#include "engine/ui/GameHooks.h"

namespace {

std::vector<std::string> Calls;

// Records every switching call as "name.op", keeping the base behaviour.
class RecordingScene : public BaseScene {
public:
    explicit RecordingScene(const char* name) : name_(name) {}
    void Init() override { Record("init"); }
    void Release(bool toParent) override {
        Record(toParent ? "release(true)" : "release(false)");
        // Forgetting the parent lets the same scene be opened over a different one later.
        Parent = nullptr;
    }
    void Resume() override { Record("resume"); }
    void Suspend() override { Record("suspend"); }

private:
    void Record(const char* op) { Calls.push_back(name_ + "." + op); }
    std::string name_;
};

class SceneSwitchTest : public ::testing::Test {
protected:
    void SetUp() override {
        CurrentScene = nullptr;
        PendingScene = nullptr;
        Calls.clear();
    }
    // The globals point at scenes that are members of the fixture, so they are cleared before
    // those members are destroyed.
    void TearDown() override {
        CurrentScene = nullptr;
        PendingScene = nullptr;
        GameHookTable = GameHooks();
    }
    RecordingScene a{"a"};
    RecordingScene b{"b"};
    RecordingScene c{"c"};
};

using Log = std::vector<std::string>;

// With no current scene there is nothing to release, so the switch does not wait for
// PerformPendingSwitch.
TEST_F(SceneSwitchTest, FirstRequestIsCurrentAndInitialisedAtOnce) {
    a.SwitchTo();
    EXPECT_EQ(CurrentScene, &a);
    EXPECT_EQ(PendingScene, nullptr);
    EXPECT_EQ(Calls, Log{"a.init"});
}

// No release and init pair may appear, as that would restart the running scene.
TEST_F(SceneSwitchTest, RequestForTheCurrentSceneDoesNothing) {
    a.SwitchTo();
    Calls.clear();
    a.SwitchTo();
    PerformPendingSwitch();
    EXPECT_EQ(CurrentScene, &a);
    EXPECT_TRUE(Calls.empty());
}

TEST_F(SceneSwitchTest, LaterRequestOfTheSameFrameWins) {
    a.SwitchTo();
    Calls.clear();
    // Both requests write the same slot, so c replaces b before b has received any call. Scene a
    // stays current until the switch is performed.
    b.SwitchTo();
    c.SwitchTo();
    EXPECT_EQ(CurrentScene, &a);
    PerformPendingSwitch();
    EXPECT_EQ(CurrentScene, &c);
    EXPECT_EQ(Calls, (Log{"a.release(false)", "c.init"}));
}

TEST_F(SceneSwitchTest, RequestForCurrentLeavesThePendingRequest) {
    a.SwitchTo();
    b.SwitchTo();
    // Asking for the scene that is already current returns early. It does not cancel the waiting
    // switch to b.
    a.SwitchTo();
    EXPECT_EQ(PendingScene, &b);
    PerformPendingSwitch();
    EXPECT_EQ(CurrentScene, &b);
}

TEST_F(SceneSwitchTest, UnrelatedScenesReleaseAndInitialise) {
    a.SwitchTo();
    Calls.clear();
    b.SwitchTo();
    PerformPendingSwitch();
    EXPECT_EQ(Calls, (Log{"a.release(false)", "b.init"}));
    EXPECT_EQ(PendingScene, nullptr);
}

TEST_F(SceneSwitchTest, PopupSuspendsItsParentAndClosingResumesIt) {
    a.SwitchTo();
    Calls.clear();
    // The Parent link, set before the request, is what makes b a pop-up. The old scene is then
    // suspended instead of released, and keeps its state for the return.
    b.Parent = &a;
    b.SwitchTo();
    PerformPendingSwitch();
    EXPECT_EQ(Calls, (Log{"a.suspend", "b.init"}));
    Calls.clear();
    // Going from a pop-up to its own parent releases the pop-up with true and resumes the parent;
    // a second init of a would be wrong here.
    a.SwitchTo();
    PerformPendingSwitch();
    EXPECT_EQ(CurrentScene, &a);
    EXPECT_EQ(Calls, (Log{"b.release(true)", "a.resume"}));
}

TEST_F(SceneSwitchTest, PopupClosedToAThirdSceneLeavesItsParentSuspended) {
    a.SwitchTo();
    b.Parent = &a;
    b.SwitchTo();
    PerformPendingSwitch();
    Calls.clear();
    c.SwitchTo();
    PerformPendingSwitch();
    // Scene a gets no call at all: it is neither resumed nor released when its pop-up gives way to
    // an unrelated scene.
    EXPECT_EQ(Calls, (Log{"b.release(false)", "c.init"}));
}

TEST_F(SceneSwitchTest, NoPendingSceneChangesNothing) {
    a.SwitchTo();
    Calls.clear();
    PerformPendingSwitch();
    EXPECT_EQ(CurrentScene, &a);
    EXPECT_TRUE(Calls.empty());
}

// The base operations: Init resumes; Release suspends and forgets the parent.
class BaseRecorder : public BaseScene {
public:
    void Resume() override { Calls.push_back("resume"); }
    void Suspend() override { Calls.push_back("suspend"); }
    void CreateControls() override { Calls.push_back("create"); }
};

TEST_F(SceneSwitchTest, BaseInitResumesAndBaseReleaseSuspendsAndForgetsTheParent) {
    BaseRecorder scene;
    scene.Parent = &a;
    // Init and Release are not overridden in BaseRecorder, so the base versions run and reach the
    // log through Resume and Suspend. CreateControls is not part of Init, as no "create" is
    // logged.
    scene.Init();
    scene.Release(true);
    EXPECT_EQ(Calls, (Log{"resume", "suspend"}));
    EXPECT_EQ(scene.Parent, nullptr);
}

TEST_F(SceneSwitchTest, RelayoutRunsUpTheParentChain) {
    BaseRecorder parent;
    BaseRecorder child;
    child.Parent = &parent;
    // One entry is for the child and one for its parent. Both write the same word, so the test
    // fixes the number of calls and not their order.
    child.Relayout();
    EXPECT_EQ(Calls, (Log{"create", "create"}));
}

TEST_F(SceneSwitchTest, IsUnderCurrentLooksTwoPopupsDeep) {
    RecordingScene d{"d"};
    b.Parent = &a;
    c.Parent = &b;
    d.Parent = &c;
    // With no current scene the answer is false, without following a null pointer.
    EXPECT_FALSE(a.IsUnderCurrent());
    // The chain is c over b over a. Seen from c, b is one step down and a is two; c itself does
    // not count as under the current scene.
    CurrentScene = &c;
    EXPECT_TRUE(b.IsUnderCurrent());
    EXPECT_TRUE(a.IsUnderCurrent());
    EXPECT_FALSE(c.IsUnderCurrent());
    // From d, scene a is three steps down, which is beyond the search.
    CurrentScene = &d;
    EXPECT_FALSE(a.IsUnderCurrent());
}

// The resource bar: a shop and an energy refill pop-up reached through the hooks.
class ResourceButtonTest : public SceneSwitchTest {
protected:
    void SetUp() override {
        // The base setup runs first because it clears the current scene, which lets map.SwitchTo
        // below take effect at once.
        SceneSwitchTest::SetUp();
        GameHookTable.shopScene = &shop;
        GameHookTable.refillEnergyScene = &refill;
        // These hooks have no captures, so the values they read and write are static members of
        // the fixture.
        GameHookTable.setShopGoldTab = [](bool gold) { GoldTab = gold ? 1 : 0; };
        GameHookTable.getEnergy = [] { return Energy; };
        GameHookTable.getEnergyMaxValue = [] { return 5; };
        // Marks that the tab hook has not been called; a call leaves 1 for gold or 0 for coins.
        GoldTab = -1;
        Energy = 2;
        // The three scenes share the same button objects, because HandleResourceButtons recognises
        // a click by comparing pointers.
        for (BaseScene* scene : {static_cast<BaseScene*>(&map), static_cast<BaseScene*>(&shop),
                                 static_cast<BaseScene*>(&refill)}) {
            scene->goldButton = &gold;
            scene->coinsButton = &coins;
            scene->energyButton = &energy;
        }
        map.SwitchTo();
        Calls.clear();
    }
    static int GoldTab;
    static int Energy;
    RecordingScene map{"map"};
    RecordingScene shop{"shop"};
    RecordingScene refill{"refill"};
    GUIElement gold;
    GUIElement coins;
    Button energy{PointF(), PointF(), nullptr, nullptr};
};

int ResourceButtonTest::GoldTab = -1;
int ResourceButtonTest::Energy = 0;

TEST_F(ResourceButtonTest, GoldAndCoinsOpenTheShopOverTheScene) {
    EXPECT_TRUE(map.HandleResourceButtons(&gold));
    EXPECT_EQ(shop.Parent, &map);
    EXPECT_EQ(GoldTab, 1);
    EXPECT_EQ(PendingScene, &shop);
    // Drops the request without performing it, so map is still current for the coins click.
    PendingScene = nullptr;
    EXPECT_TRUE(map.HandleResourceButtons(&coins));
    EXPECT_EQ(GoldTab, 0);
}

TEST_F(ResourceButtonTest, GoldInTheRefillPopupOpensTheShopOverTheSceneUnderneath) {
    refill.Parent = &map;
    CurrentScene = &refill;
    EXPECT_TRUE(refill.HandleResourceButtons(&gold));
    // The shop takes the place of the refill pop-up: its parent is the map below, so closing the
    // shop leads back to the map and not to the refill.
    EXPECT_EQ(shop.Parent, &map);
}

TEST_F(ResourceButtonTest, GoldWhileTheShopIsCurrentDoesNothing) {
    CurrentScene = &shop;
    // False means the click was not used, and the tab must stay untouched too.
    EXPECT_FALSE(shop.HandleResourceButtons(&gold));
    EXPECT_EQ(PendingScene, nullptr);
    EXPECT_EQ(GoldTab, -1);
}

TEST_F(ResourceButtonTest, EnergyBelowTheLimitOpensTheRefill) {
    // Energy is 2 of 5 from the setup, so there is room to refill.
    EXPECT_TRUE(map.HandleResourceButtons(&energy));
    EXPECT_EQ(refill.Parent, &map);
    EXPECT_EQ(PendingScene, &refill);
}

TEST_F(ResourceButtonTest, EnergyInTheShopOpensTheRefillOverTheSceneUnderneath) {
    shop.Parent = &map;
    CurrentScene = &shop;
    EXPECT_TRUE(shop.HandleResourceButtons(&energy));
    // The mirror of the gold case: the refill is parented to the map and not stacked on the shop.
    EXPECT_EQ(refill.Parent, &map);
}

TEST_F(ResourceButtonTest, FullEnergyNullAndOtherElementsReportFalse) {
    // Equal to the maximum counts as full, so the refill stays closed.
    Energy = 5;
    GUIElement other;
    EXPECT_FALSE(map.HandleResourceButtons(&energy));
    EXPECT_FALSE(map.HandleResourceButtons(nullptr));
    EXPECT_FALSE(map.HandleResourceButtons(&other));
    EXPECT_EQ(PendingScene, nullptr);
    EXPECT_EQ(refill.Parent, nullptr);
}

TEST_F(ResourceButtonTest, EnergyButtonTexturesFollowTheEnergy) {
    Texture normal("normal"), highlighted("hl"), gray("gray");
    struct Named {
        const char* name;
        Texture* texture;
    };
    // The button finds its textures by these control names in the scene's layout.
    for (Named n : {Named{"button_res_add_energy", &normal}, Named{"button_res_add_energy_hl", &highlighted},
                    Named{"button_res_add_energy_gray", &gray}}) {
        GUIControl control;
        control.Name = n.name;
        control.texture = n.texture;
        map.layout.controls.push_back(control);
    }
    map.UpdateEnergyButton();
    EXPECT_EQ(energy.texture, &normal);
    EXPECT_EQ(energy.highlightedTexture, &highlighted);
    Energy = 5;
    map.UpdateEnergyButton();
    // At the limit both states turn gray, so pressing the button shows no highlight.
    EXPECT_EQ(energy.texture, &gray);
    EXPECT_EQ(energy.highlightedTexture, &gray);
}

TEST_F(ResourceButtonTest, EnergyButtonWithoutItsControlsStaysAsItIs) {
    // A layout without the named controls must leave the textures alone, here null.
    map.UpdateEnergyButton();
    EXPECT_EQ(energy.texture, nullptr);
}

// Two packs of six levels; pack 2 is an empty entry.
struct PackFixture {
    static int Current;
    static int Level;
    static int Next;
    static void Install() {
        GameHookTable.getPackCount = [] { return 3; };
        // Answers 6 for any index but 2, even one outside the list. If AdvanceLevel asked about
        // pack 7 or -5 it would get 6 and step level 1 to 2, so the false result in those cases
        // shows that the index is checked against the count first.
        GameHookTable.getPackLevelsNum = [](int index) { return index == 2 ? -1 : 6; };
        GameHookTable.currentPackIndex = &Current;
        GameHookTable.currentLevelNumber = &Level;
        GameHookTable.nextPackIndex = &Next;
    }
};
int PackFixture::Current = 0;
int PackFixture::Level = 0;
int PackFixture::Next = 0;

struct AdvanceCase {
    int pack;
    int level;
    bool result;
    int levelAfter;
    int nextAfter;
};

TEST(AdvanceLevelTest, StepsInsideAPackOrPointsAtTheNextOne) {
    PackFixture::Install();
    const AdvanceCase cases[] = {
        {0, 1, true, 2, -1},     // inside the pack
        {0, 5, true, 6, -1},     // to the last level
        {0, 6, false, 6, 1},     // last level: the next pack exists
        {1, 6, false, 6, -1},    // the following entry is empty
        {1, -3, false, -3, -1},  // a damaged level number
        {2, 1, false, 1, -1},    // the current entry itself is empty
        {7, 1, false, 1, -1},    // past the list: never indexed
        {-5, 1, false, 1, -1},   // before the list
    };
    for (const AdvanceCase& c : cases) {
        PackFixture::Current = c.pack;
        PackFixture::Level = c.level;
        // Reset before each case: a -1 afterwards means that AdvanceLevel did not write a next
        // pack.
        PackFixture::Next = -1;
        EXPECT_EQ(AdvanceLevel(), c.result) << c.pack << "/" << c.level;
        EXPECT_EQ(PackFixture::Level, c.levelAfter) << c.pack << "/" << c.level;
        // For pack 0 at level 6 the next pack is 1, which has levels, so 1 is stored while the
        // level stays at 6. For pack 1 the next is 2, whose level count is -1, so nothing is
        // stored.
        EXPECT_EQ(PackFixture::Next, c.nextAfter) << c.pack << "/" << c.level;
    }
    GameHookTable = GameHooks();
}

TEST(AdvanceLevelTest, WithoutTheGameHooksNothingMoves) {
    // An empty hook table has null pointers for the level and pack, so AdvanceLevel has to give up
    // before using them.
    GameHookTable = GameHooks();
    EXPECT_FALSE(AdvanceLevel());
}

}  // namespace
