/*
 * Checks the energy refill dialog: when it sells, what a purchase does to purse, statistics and
 * saved settings, and how the countdown and buttons behave. Open puts the dialog over the map, so
 * returning to the map is the sign that it closed. Purse, price and timer are globals that a test
 * sets before the step that reads them. Expected amounts rest on a price of 100 and a maximum of 5
 * energy.
 */
#include "game/dialogs/RefillEnergyScene.h"

#include "engine/core/StringUtils.h"
#include "game/dialogs/NotEnoughMoneyScene.h"
#include "game/field/GameplayParams.h"
#include "tests/game/dialogs/MenuTestSupport.h"

namespace {

class RefillTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        SetLayout(RefillEnergySceneInstance, {{"common_mount_medium", RectF(524, 268, 1524, 1268)},
                                              {"res_mount", RectF(900, 0, 1148, 100)},
                                              {"common_button_close", RectF(1400, 300, 1500, 400)},
                                              {"common_button_close_hl", RectF(1400, 300, 1500, 400)},
                                              {"button_buy", RectF(900, 1000, 1100, 1100)},
                                              {"button_buy_hl", RectF(900, 1000, 1100, 1100)},
                                              {"button_buy_gray", RectF(900, 1000, 1100, 1100)},
                                              {"button_ask_friend", RectF(600, 1000, 700, 1100)},
                                              {"button_ask_friend_hl", RectF(600, 1000, 700, 1100)},
                                              {"button_ask", RectF(750, 1000, 850, 1100)},
                                              {"button_ask_hl", RectF(750, 1000, 850, 1100)}});
        // Starts with no energy, so a full refill is worth 5 unless a test sets another amount.
        SettingsInstance.Money[ResourceKind::Energy] = 0;
    }

    void Open() {
        RefillEnergySceneInstance.Parent = &map;
        StartScene(RefillEnergySceneInstance);
    }
    RefillEnergyScene& Scene() { return RefillEnergySceneInstance; }
};

// The purchase needs more gold than the price: 100 against 100 is refused. The refusal opens the
// offer for gold with this dialog as its parent, and leaves purse and statistics untouched.
TEST_F(RefillTest, GoldEqualToThePriceIsNotEnough) {
    SettingsInstance.Money[ResourceKind::Gold] = Gameplay.EnergyFullRefillPrice;
    Open();
    Click(Scene(), Scene().buyButton);
    EXPECT_EQ(PendingScene, &NotEnoughMoneySceneInstance);
    EXPECT_EQ(NotEnoughMoneySceneInstance.Parent, &Scene());
    EXPECT_TRUE(NotEnoughMoneySceneInstance.IsGold);
    EXPECT_EQ(GetMoney(ResourceKind::Gold), 100);
    EXPECT_EQ(GetMoney(ResourceKind::Energy), 0);
    EXPECT_EQ(StatisticsInstance.MoneySpent[ResourceKind::Gold], 0);
    // The offer scene is a global, so its link to this dialog is cut before the next test.
    NotEnoughMoneySceneInstance.Parent = nullptr;
}

TEST_F(RefillTest, OneGoldMoreBuysAFullRefill) {
    SettingsInstance.Money[ResourceKind::Gold] = Gameplay.EnergyFullRefillPrice + 1;
    Open();
    Click(Scene(), Scene().buyButton);
    EXPECT_EQ(GetMoney(ResourceKind::Gold), 1);
    EXPECT_EQ(GetMoney(ResourceKind::Energy), 5);
    EXPECT_EQ(StatisticsInstance.MoneyEarned[ResourceKind::Energy], 5);
    EXPECT_EQ(StatisticsInstance.MoneySpent[ResourceKind::Gold], 100);
    EXPECT_EQ(PendingScene, &map);
    // Reads the file back, which shows that the purchase was saved and not only made in memory.
    SavedSettings saved = ReadSavedSettings();
    EXPECT_EQ(saved.Money[ResourceKind::Gold], 1);
    EXPECT_EQ(saved.Money[ResourceKind::Energy], 5);
}

// Energy goes from 3 to 5, so only the 2 added count as earned, yet the full price is taken: 500
// becomes 400. The running countdown keeps its start.
TEST_F(RefillTest, RefillTopsUpWhatIsLeftAndLeavesTheTimer) {
    SettingsInstance.Money[ResourceKind::Gold] = 500;
    SettingsInstance.Money[ResourceKind::Energy] = 3;
    EnergyRefillTimerInstance.start.seconds = now - 100;
    EnergyRefillTimerInstance.now.seconds = now;
    Open();
    EXPECT_TRUE(Scene().BuyRefill());
    EXPECT_EQ(GetMoney(ResourceKind::Energy), 5);
    EXPECT_EQ(StatisticsInstance.MoneyEarned[ResourceKind::Energy], 2);
    EXPECT_EQ(GetMoney(ResourceKind::Gold), 400);
    EXPECT_EQ(EnergyRefillTimerInstance.start.seconds, now - 100);
}

// At or above the maximum (a gift can bring it there) the refill has nothing to sell: the buy
// button is grey and a press takes no gold and never adds a negative amount of energy.
TEST_F(RefillTest, AtOrAboveTheMaximumTheRefillSellsNothing) {
    // With 4 energy the sale adds 1 for the full 100 gold. With 8, topping up to 5 would mean
    // adding -3, so purse and statistics must stay as they were.
    const struct {
        int energy;
        bool sells;
    } cases[] = {{0, true}, {4, true}, {5, false}, {8, false}};
    for (const auto& c : cases) {
        SettingsInstance.Money[ResourceKind::Gold] = 500;
        SettingsInstance.Money[ResourceKind::Energy] = c.energy;
        StatisticsInstance.MoneyEarned[ResourceKind::Energy] = 0;
        StatisticsInstance.MoneySpent[ResourceKind::Gold] = 0;
        // Cleared on each pass, because a sale leaves the map pending and would hide a refusal in
        // the next case.
        PendingScene = nullptr;
        Open();
        const char* names[] = {"button_buy", "button_buy_hl", "button_buy_gray"};
        for (const char* name : names)
            Scene().FindControl(name)->texture = MakeTexture(std::string(name) + ".png");
        // One frame lets the scene choose between the normal and the grey picture, now that the
        // three controls have distinct textures.
        Frames(Scene(), 1, 16.0f);
        ASSERT_NE(Scene().buyButton, nullptr);
        Texture* gray = Scene().FindControl("button_buy_gray")->GetTexture();
        EXPECT_EQ(RefillEnergyScene::CanSell(), c.sells) << c.energy;
        EXPECT_EQ(Scene().buyButton->texture == gray, !c.sells) << c.energy;
        // The highlighted picture must turn grey as well, or the button would look usable under
        // the pointer.
        EXPECT_EQ(Scene().buyButton->highlightedTexture == gray, !c.sells) << c.energy;
        Click(Scene(), Scene().buyButton);
        EXPECT_EQ(GetMoney(ResourceKind::Gold), c.sells ? 400 : 500) << c.energy;
        EXPECT_EQ(GetMoney(ResourceKind::Energy), c.sells ? 5 : c.energy) << c.energy;
        EXPECT_EQ(StatisticsInstance.MoneyEarned[ResourceKind::Energy], c.sells ? 5 - c.energy : 0)
            << c.energy;
        EXPECT_EQ(StatisticsInstance.MoneySpent[ResourceKind::Gold], c.sells ? 100 : 0) << c.energy;
        EXPECT_EQ(PendingScene, c.sells ? static_cast<BaseScene*>(&map) : nullptr) << c.energy;
        // Closes the dialog so that the next case opens it afresh.
        Scene().Suspend();
    }
}

TEST_F(RefillTest, ThePriceIsShownBesideTheBuyButton) {
    // A price of 0 is still written out as "0", not left blank.
    const int prices[] = {100, 250, 0};
    for (int price : prices) {
        Gameplay.EnergyFullRefillPrice = price;
        EXPECT_EQ(RefillEnergyScene::PriceText(), StringToWide(std::to_string(price)));
    }
}

TEST_F(RefillTest, SecondsLeftCountFromTheTimerStart) {
    // The timer is as SetUp made it and has not been started, so nothing is left to count.
    EXPECT_EQ(RefillEnergyScene::SecondsLeft(), 0);
    // The result is refillTime minus elapsed, held between 0 and refillTime: 3600 - 30 gives 3570,
    // and 3600 - 4000 gives 0. A negative elapsed puts the start in the future, as when the clock
    // is turned back: 3600 + 86400 is capped at 3600. The last case puts the start at second
    // 99999999999, a difference that does not fit in 32 bits.
    const struct {
        int refillTime;
        int64_t elapsed;
        int left;
    } cases[] = {{3600, 30, 3570}, {3600, 0, 3600},      {7200, 60, 7140},
                 {3600, 4000, 0},  {3600, -86400, 3600}, {3600, -(99999999999 - 1700000000), 3600}};
    for (const auto& c : cases) {
        Gameplay.EnergyRefillTime = c.refillTime;
        EnergyRefillTimerInstance.start.seconds = now - c.elapsed;
        EnergyRefillTimerInstance.now.seconds = now;
        EXPECT_EQ(RefillEnergyScene::SecondsLeft(), c.left) << c.elapsed;
    }
}

TEST_F(RefillTest, SocialButtonsAreHiddenEveryFrame) {
    Open();
    ASSERT_NE(Scene().askFriendButton, nullptr);
    // The buttons exist after opening; it is the update that hides them, so a frame must run
    // before the checks.
    Frames(Scene(), 1, 16.0f);
    EXPECT_FALSE(Scene().askFriendButton->visible);
    EXPECT_FALSE(Scene().socialLoginButton->visible);
    // A hidden button takes no click.
    Click(Scene(), Scene().askFriendButton);
    EXPECT_EQ(PendingScene, nullptr);
}

// Until the switch, the closing pop-up still draws what it drew while open.
TEST_F(RefillTest, CloseGoesBackToTheOpener) {
    Open();
    Scene().FindControl("common_mount_medium")->texture = MakeTexture("mount.png");
    // Lists the draw calls of one DrawOverlay by name and in order, so two moments can be
    // compared. Clearing the calls first keeps earlier drawing out of the list.
    auto draws = [this] {
        std::vector<std::string> names;
        renderer->ClearCalls();
        Scene().DrawOverlay();
        // The draws only: a texture bound the first time stays bound.
        for (const RendererCall& call : renderer->calls)
            if (call.name.rfind("Draw", 0) == 0) names.push_back(call.name);
        return names;
    };
    const std::vector<std::string> open = draws();
    Click(Scene(), Scene().closeButton);
    EXPECT_EQ(PendingScene, &map);
    const std::vector<std::string> closed = draws();
    // Two empty lists would also be equal, so the open dialog must have drawn something for the
    // comparison to mean anything.
    EXPECT_FALSE(open.empty());
    EXPECT_EQ(closed, open);
}

}  // namespace
