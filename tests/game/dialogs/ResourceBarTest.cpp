/*
 * Checks the add buttons of the resource bar: which pop-up each opens, on which tab and over which
 * scene. SetUp writes a layout holding the bar, installs the real menu hooks and then starts
 * booster selection, in that order, because the buttons are built from the file when the scene
 * starts. The pop-ups show the same bar, so the tests also move from one to the other and check
 * that a scene left behind keeps no button pointers.
 */
#include "engine/ui/BaseScene.h"

#include "game/dialogs/AddMoneyScene.h"
#include "game/dialogs/MenuHooks.h"
#include "game/dialogs/RefillEnergyScene.h"
#include "game/dialogs/SelectBoosterScene.h"
#include "tests/game/dialogs/DialogTestSupport.h"

namespace {

constexpr int EnergyKind = 2;

std::string BarControl(const std::string& name, float x1, float x2) {
    return "<GUIControl>\n{\n    Name = " + name + "\n    Rect = " + std::to_string(x1) + ", 20, " +
           std::to_string(x2) + ", 80\n}\n";
}

// Booster selection with the bar's three add buttons in its "resources" group, the real shop and
// energy refill behind them, and energy counted in the fake purse against a maximum of 5.
class ResourceBarTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        std::string bar;
        // Buttons are 40 wide and start 50 apart, so they do not overlap. The "_hl" twin shares
        // its button's rectangle, as does the grey energy picture added below.
        for (auto [name, x] :
             {std::make_pair("button_res_add_gold", 960.0f), std::make_pair("button_res_add_coins", 1010.0f),
              std::make_pair("button_res_add_energy", 1060.0f)}) {
            bar += BarControl(name, x, x + 40) + BarControl(std::string(name) + "_hl", x, x + 40);
        }
        bar += BarControl("button_res_add_energy_gray", 1060, 1100);
        // The layout goes to disk scrambled, so changes to the text belong above this call.
        ScrambleText(bar);
        dir.Write("data/layouts/resources.desc", bar);
        FileSystemInstance.Init(dir.File("data/"), dir.File("save/"));
        InstallMenuHooks();
        // Set after InstallMenuHooks so that the fake purse wins. The amount is read on each call,
        // so a test can change the energy while the scene is open.
        GameHookTable.getEnergy = [] { return FakeWorld::money[EnergyKind]; };
        GameHookTable.getEnergyMaxValue = [] { return 5; };
        FakeWorld::money[EnergyKind] = 2;
        shop.Parent = refill.Parent = nullptr;
        StartScene(scene);
        ASSERT_EQ(CurrentScene, &scene);
    }
    // The scenes hold these buttons as plain elements; the cast gives null if one is not a Button.
    void ClickElement(BaseScene& owner, GUIElement* element) { Click(owner, dynamic_cast<Button*>(element)); }
    void ExpectNoBarButtons(const BaseScene& owner) {
        EXPECT_EQ(owner.goldButton, nullptr);
        EXPECT_EQ(owner.coinsButton, nullptr);
        EXPECT_EQ(owner.energyButton, nullptr);
    }

    SelectBoosterScene& scene = SelectBoosterSceneInstance;
    AddMoneyScene& shop = AddMoneySceneInstance;
    RefillEnergyScene& refill = RefillEnergySceneInstance;
};

TEST_F(ResourceBarTest, GoldAndCoinsOpenTheShopOnTheirTabOverTheSelection) {
    for (bool gold : {true, false}) {
        PendingScene = nullptr;
        shop.Parent = nullptr;
        // Starts on the wrong tab, so the check passes only if the click switched it.
        shop.GoldTab = !gold;
        ClickElement(scene, gold ? scene.goldButton : scene.coinsButton);
        EXPECT_EQ(PendingScene, &shop) << gold;
        EXPECT_EQ(shop.Parent, &scene) << gold;
        EXPECT_EQ(shop.GoldTab, gold);
    }
    PendingScene = nullptr;
    shop.Parent = nullptr;
}

TEST_F(ResourceBarTest, EnergyOpensTheRefillOnlyWhileEnergyIsBelowTheMaximum) {
    ClickElement(scene, scene.energyButton);
    EXPECT_EQ(PendingScene, &refill);
    EXPECT_EQ(refill.Parent, &scene);

    PendingScene = nullptr;
    refill.Parent = nullptr;
    // At 5 of 5 the click must neither request the refill nor set its parent.
    FakeWorld::money[EnergyKind] = 5;
    ClickElement(scene, scene.energyButton);
    EXPECT_EQ(PendingScene, nullptr);
    EXPECT_EQ(refill.Parent, nullptr);
}

TEST_F(ResourceBarTest, TheShopAndTheRefillReplaceEachOtherOverTheSelection) {
    ClickElement(scene, scene.goldButton);
    NextFrame();
    ASSERT_EQ(CurrentScene, &shop);
    ExpectNoBarButtons(scene);
    // The shop's own gold button does nothing while the shop is open.
    ClickElement(shop, shop.goldButton);
    EXPECT_EQ(PendingScene, nullptr);

    ClickElement(shop, shop.energyButton);
    EXPECT_EQ(PendingScene, &refill);
    // The refill takes over the shop's parent instead of stacking on the shop, so closing either
    // pop-up leads back to the selection. The same holds on the way back to the shop.
    EXPECT_EQ(refill.Parent, &scene);
    NextFrame();
    GUIElementList::Update();
    ASSERT_EQ(CurrentScene, &refill);
    ExpectNoBarButtons(shop);

    // Left on the coins tab, so the refill's gold button has to switch it.
    shop.GoldTab = false;
    ClickElement(refill, refill.goldButton);
    EXPECT_EQ(PendingScene, &shop);
    EXPECT_EQ(shop.Parent, &scene);
    EXPECT_TRUE(shop.GoldTab);
}

TEST_F(ResourceBarTest, LeavingTheSceneTakesItsButtonsOutOfTheElementList) {
    ASSERT_NE(scene.goldButton, nullptr);
    ASSERT_NE(scene.coinsButton, nullptr);
    ASSERT_NE(scene.energyButton, nullptr);
    PendingScene = nullptr;
    // The scene is released by hand, without a switch, so CurrentScene is cleared as well.
    scene.Release(false);
    CurrentScene = nullptr;
    EXPECT_TRUE(GUIElementList::Elements().empty());
    ExpectNoBarButtons(scene);
}

// Uses the plain dialog fixture, which skips the bar written above: the buttons are optional and
// their pointers stay null.
TEST_F(DialogTest, ALayoutWithoutTheAddControlsHasNoResourceButtons) {
    SelectBoosterScene& scene = SelectBoosterSceneInstance;
    StartScene(scene);
    ASSERT_EQ(CurrentScene, &scene);
    EXPECT_EQ(scene.goldButton, nullptr);
    EXPECT_EQ(scene.coinsButton, nullptr);
    EXPECT_EQ(scene.energyButton, nullptr);
}

}  // namespace
