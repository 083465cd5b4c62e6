/*
 * Checks booster selection from toggle to payment. Toggling a slot only tests whether the purse
 * covers the choice; the money is taken and the boosters are handed to the level session when the
 * scene is left after Play. The tests therefore click, then either call Leave or let NextFrame
 * switch scenes, and compare the purse, the spending log and the session. The last part covers the
 * purchase events, offers in an unknown currency and a level that cannot be read.
 */
#include "game/dialogs/SelectBoosterScene.h"

#include "game/dialogs/BoosterInfoScene.h"
#include "game/dialogs/NotEnoughMoneyScene.h"
#include "game/level/GameScene.h"
#include "tests/game/dialogs/DialogTestSupport.h"

namespace {

constexpr int Coins = 0;
constexpr int Gold = 1;
constexpr int FromFriends = 3;

class SelectBoosterTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        // Slots 0 and 1 cost 30 and 20 gold and slot 2 costs 500 coins, so 50 gold and 500 coins
        // buy exactly these three. Slot 3 is the booster from friends, which has no offer here.
        FakeWorld::offers[0] = {BoosterType::MEGA, 30, Gold};
        FakeWorld::offers[1] = {BoosterType::FIREBALL_5X5, 20, Gold};
        FakeWorld::offers[2] = {BoosterType::LIGHTNING_H_W, 500, Coins};
        StartScene(scene);
        ASSERT_EQ(CurrentScene, &scene);
    }
    // The release that leaving the scene makes; the game scene is not started here.
    void Leave() {
        PendingScene = nullptr;
        scene.Release(false);
    }

    SelectBoosterScene& scene = SelectBoosterSceneInstance;
};

TEST_F(SelectBoosterTest, PlayChargesTheChosenBoostersOnLeaving) {
    FakeWorld::money[Gold] = 50;
    FakeWorld::money[Coins] = 500;
    Click(scene, scene.boosterButtons[0]);
    Click(scene, scene.boosterButtons[1]);
    Click(scene, scene.boosterButtons[2]);
    // Gold equal to the price keeps the toggle.
    EXPECT_TRUE(scene.boosterButtons[0]->highlighted);
    EXPECT_TRUE(scene.boosterButtons[1]->highlighted);
    EXPECT_TRUE(scene.boosterButtons[2]->highlighted);
    // One total per resource kind, indexed by kind: 30 + 20 gold and 500 coins.
    int needed[5];
    scene.GetMoneyNeeded(needed);
    EXPECT_EQ(needed[Gold], 50);
    EXPECT_EQ(needed[Coins], 500);
    // Nothing is charged while the boosters are only toggled.
    EXPECT_TRUE(FakeWorld::spent.empty());

    Click(scene, scene.playButton);
    EXPECT_TRUE(scene.playPressed);
    EXPECT_EQ(PendingScene, static_cast<BaseScene*>(&GameSceneInstance));
    Leave();
    EXPECT_EQ(FakeWorld::spent, (std::vector<Spend>{{Gold, 30}, {Gold, 20}, {Coins, 500}}));
    EXPECT_EQ(FakeWorld::money[Gold], 0);
    EXPECT_EQ(FakeWorld::money[Coins], 0);
    EXPECT_EQ(LevelInstance.Session.Boosters,
              (std::vector<int>{BoosterType::MEGA, BoosterType::FIREBALL_5X5, BoosterType::LIGHTNING_H_W}));
    // Gold purchases report 26 then 23; coins 24.
    ASSERT_EQ(FakeWorld::listEvents.size(), 5u);
    EXPECT_EQ(FakeWorld::listEvents[0], (ListEventRecord{26, {1, 107, 150}}));
    EXPECT_EQ(FakeWorld::listEvents[1], (ListEventRecord{23, {1, 107, 150}}));
    EXPECT_EQ(FakeWorld::listEvents[4], (ListEventRecord{24, {1, 112, 12}}));
}

TEST_F(SelectBoosterTest, ABoosterBeyondTheGoldIsRefusedAndOffersMoney) {
    // The first booster reserves 30 of the 40 gold, so the second, at 20, does not fit although
    // the purse still holds 40.
    FakeWorld::money[Gold] = 40;
    Click(scene, scene.boosterButtons[0]);
    Click(scene, scene.boosterButtons[1]);
    EXPECT_TRUE(scene.boosterButtons[0]->highlighted);
    EXPECT_FALSE(scene.boosterButtons[1]->highlighted);
    NotEnoughMoneyScene& offer = NotEnoughMoneySceneInstance;
    EXPECT_EQ(PendingScene, static_cast<BaseScene*>(&offer));
    EXPECT_EQ(offer.Parent, static_cast<BaseScene*>(&scene));
    EXPECT_EQ(offer.ItemId, BoosterType::FIREBALL_5X5);
    EXPECT_TRUE(offer.IsGold);

    // The pop-up closes back onto the selection, whose toggles survive.
    NextFrame();
    EXPECT_EQ(CurrentScene, &offer);
    offer.OnBack();
    NextFrame();
    EXPECT_EQ(CurrentScene, &scene);
    ASSERT_NE(scene.boosterButtons[0], nullptr);
    EXPECT_TRUE(scene.boosterButtons[0]->highlighted);
    EXPECT_FALSE(scene.boosterButtons[1]->highlighted);
    // Closing the offer also forgets the item, so a later offer does not start with this one.
    EXPECT_EQ(offer.ItemId, 0);
}

TEST_F(SelectBoosterTest, CoinsShortNamesCoins) {
    // One coin short of 500 is enough to refuse, and the offer must then ask for coins, not gold.
    FakeWorld::money[Coins] = 499;
    Click(scene, scene.boosterButtons[2]);
    EXPECT_FALSE(scene.boosterButtons[2]->highlighted);
    EXPECT_FALSE(NotEnoughMoneySceneInstance.IsGold);
    EXPECT_EQ(NotEnoughMoneySceneInstance.ItemId, BoosterType::LIGHTNING_H_W);
}

TEST_F(SelectBoosterTest, ClosingAfterTogglingChargesNothing) {
    FakeWorld::money[Gold] = 100;
    Click(scene, scene.boosterButtons[0]);
    Click(scene, scene.closeButton);
    EXPECT_EQ(PendingScene, static_cast<BaseScene*>(&map));
    NextFrame();
    EXPECT_TRUE(FakeWorld::spent.empty());
    EXPECT_EQ(FakeWorld::money[Gold], 100);
    EXPECT_TRUE(LevelInstance.Session.Boosters.empty());
    // The map started exactly once, and nothing else was logged.
    EXPECT_EQ(log, (std::vector<std::string>{"map.init"}));
}

// Play and then close or back before the next frame: the later request wins, to the map, and the
// boosters are neither charged nor used.
TEST_F(SelectBoosterTest, PlayOverriddenBeforeTheNextFrameChargesNothing) {
    for (bool byBack : {false, true}) {
        // The previous pass ended on the map, so the selection is started again.
        StartScene(scene);
        FakeWorld::spent.clear();
        FakeWorld::money[Gold] = 100;
        LevelInstance.Session.Boosters.clear();
        Click(scene, scene.boosterButtons[0]);
        Click(scene, scene.playButton);
        ASSERT_TRUE(scene.playPressed);
        if (byBack)
            scene.OnBack();
        else
            Click(scene, scene.closeButton);
        // The switch in NextFrame releases the scene just as a real start would, so the flag must
        // be down by then or the boosters would be charged on the way to the map.
        EXPECT_FALSE(scene.playPressed) << byBack;
        EXPECT_EQ(PendingScene, static_cast<BaseScene*>(&map)) << byBack;
        NextFrame();
        EXPECT_TRUE(FakeWorld::spent.empty()) << byBack;
        EXPECT_EQ(FakeWorld::money[Gold], 100) << byBack;
        EXPECT_TRUE(LevelInstance.Session.Boosters.empty()) << byBack;
    }
}

// Every paid slot goes through the spending step (spent statistics, achievements, settings
// saved), a free one too; a price below 0 from a damaged pack file pays nothing back.
TEST_F(SelectBoosterTest, AFreeBoosterIsPaidThroughTheSpendingStep) {
    // The charge is the price, but at least 0: -40 is recorded as a spend of 0 and the gold stays
    // at 30.
    const struct {
        int price;
        int charged;
    } cases[] = {{0, 0}, {-40, 0}, {30, 30}};
    for (const auto& c : cases) {
        FakeWorld::offers[0] = {BoosterType::MEGA, c.price, Gold};
        FakeWorld::money[Gold] = 30;
        FakeWorld::spent.clear();
        FakeWorld::listEvents.clear();
        LevelInstance.Session.Boosters.clear();
        scene.Relayout();
        Click(scene, scene.boosterButtons[0]);
        Click(scene, scene.playButton);
        Leave();
        EXPECT_EQ(FakeWorld::spent, (std::vector<Spend>{{Gold, c.charged}})) << c.price;
        EXPECT_EQ(FakeWorld::money[Gold], 30 - c.charged) << c.price;
        EXPECT_EQ(LevelInstance.Session.Boosters, std::vector<int>{BoosterType::MEGA}) << c.price;
        // Leave released the scene, so it is started again for the next price.
        StartScene(scene);
    }
}

TEST_F(SelectBoosterTest, BackGoesToTheMap) {
    EXPECT_TRUE(scene.OnBack());
    EXPECT_EQ(PendingScene, static_cast<BaseScene*>(&map));
}

TEST_F(SelectBoosterTest, GoldSpentElsewhereBeforePlayIsNotCharged) {
    FakeWorld::money[Gold] = 30;
    Click(scene, scene.boosterButtons[0]);
    Click(scene, scene.playButton);
    // The purse shrinks between Play and leaving. The price is checked again at payment, so the
    // booster is neither charged nor given to the level.
    FakeWorld::money[Gold] = 10;
    Leave();
    EXPECT_TRUE(FakeWorld::spent.empty());
    EXPECT_TRUE(LevelInstance.Session.Boosters.empty());
}

TEST_F(SelectBoosterTest, EmptySlotCannotStayToggled) {
    FakeWorld::offers[1] = DialogBoosterOffer();
    Leave();
    StartScene(scene);
    Click(scene, scene.boosterButtons[1]);
    EXPECT_FALSE(scene.boosterButtons[1]->highlighted);
    // An empty slot has nothing to sell, so the refusal brings no offer of money either.
    EXPECT_EQ(PendingScene, nullptr);
}

// This booster is paid for with itself: the price is one unit of its own resource kind. With none
// in hand the toggle is refused.
TEST_F(SelectBoosterTest, BoosterFromFriendsNeedsOneInHand) {
    Gameplay.BoosterFromFriendsTutorialLevel = 1;
    FakeWorld::money[FromFriends] = 0;
    Click(scene, scene.boosterButtons[3]);
    EXPECT_FALSE(scene.boosterButtons[3]->highlighted);

    FakeWorld::money[FromFriends] = 1;
    Click(scene, scene.boosterButtons[3]);
    EXPECT_TRUE(scene.boosterButtons[3]->highlighted);
    // The toggled slot also becomes the one described.
    EXPECT_EQ(scene.describedBooster, 3);
    Click(scene, scene.playButton);
    Leave();
    EXPECT_EQ(LevelInstance.Session.Boosters, (std::vector<int>{BoosterType::FROM_FRIENDS}));
    EXPECT_EQ(FakeWorld::spent, (std::vector<Spend>{{FromFriends, 1}}));
    EXPECT_EQ(FakeWorld::events, (std::vector<std::pair<int, int>>{{45, 1}}));
}

TEST_F(SelectBoosterTest, BoosterFromFriendsIsRefusedBeforeItsLevel) {
    // One is in hand, so only the tutorial level can cause the refusal.
    Gameplay.BoosterFromFriendsTutorialLevel = 5;
    FakeWorld::money[FromFriends] = 1;
    Click(scene, scene.boosterButtons[3]);
    EXPECT_FALSE(scene.boosterButtons[3]->highlighted);
}

TEST_F(SelectBoosterTest, InfoOpensTheOfferedBoosters) {
    Gameplay.BoosterFromFriendsTutorialLevel = 1;
    // The info button's visibility is settled by an update, so one runs before the click.
    scene.Update();
    ASSERT_TRUE(scene.infoButton->visible);
    Click(scene, scene.infoButton);
    EXPECT_EQ(PendingScene, static_cast<BaseScene*>(&BoosterInfoSceneInstance));
    EXPECT_EQ(BoosterInfoSceneInstance.Parent, static_cast<BaseScene*>(&scene));
    // The ids follow the slots from left to right, with the booster from friends last.
    EXPECT_EQ(BoosterInfoSceneInstance.ids, (std::vector<int>{7, 5, 12, 15}));
    NextFrame();
    ASSERT_NE(BoosterInfoSceneInstance.list, nullptr);
    EXPECT_EQ(BoosterInfoSceneInstance.list->items.size(), 4u);
    EXPECT_TRUE(BoosterInfoSceneInstance.OnBack());
    NextFrame();
    EXPECT_EQ(CurrentScene, &scene);
}

TEST_F(SelectBoosterTest, TogglesSurviveARelayout) {
    FakeWorld::money[Gold] = 30;
    Click(scene, scene.boosterButtons[0]);
    SetScreen(1920, 1080);
    scene.Relayout();
    // The buttons are read through the scene again, not through pointers kept from before the
    // relayout.
    EXPECT_TRUE(scene.boosterButtons[0]->highlighted);
    EXPECT_FALSE(scene.boosterButtons[1]->highlighted);
}

// LayoutTutorial returns the panel's centre and size through its arguments, and the test uses them
// to aim at the panel's left edge. One pixel outside leaves the timer at 4000; exactly on the edge
// counts as inside and cuts it to 600.
TEST_F(SelectBoosterTest, PressInTheTutorialPanelShortensIt) {
    scene.tutorialTimer = 4000.0f;
    PointF centre, size;
    scene.LayoutTutorial(centre, size);
    // Placed by its offset from the first booster mount, above that mount.
    EXPECT_EQ(centre.x, 1470.0f);
    EXPECT_EQ(centre.y, 470.0f);
    scene.OnMouseUp(centre.x - size.x / 2 - 1.0f, centre.y);
    EXPECT_EQ(scene.tutorialTimer, 4000.0f);
    scene.OnMouseUp(centre.x - size.x / 2, centre.y);
    EXPECT_EQ(scene.tutorialTimer, 600.0f);
    // The last 600 ms slide it out to the left.
    scene.tutorialTimer = 300.0f;
    PointF sliding;
    scene.LayoutTutorial(sliding, size);
    EXPECT_LT(sliding.x, centre.x);
}

TEST(TrackBoosterPurchase, AmountsAndEvents) {
    std::vector<ListEventRecord> events;
    // The hook cannot capture the local vector, so it reaches it through a static pointer.
    static std::vector<ListEventRecord>* sink;
    sink = &events;
    DialogHookTable.analyticsListEvent = [](int type, const std::vector<int>& values) {
        sink->push_back({type, values});
    };
    TrackBoosterPurchase(Gold, 9, 4, 1);
    TrackBoosterPurchase(Coins, 9, 4, 1000);
    TrackBoosterPurchase(Coins, 9, 4, 10);
    TrackBoosterPurchase(Gold, 9, 4, 0);
    // This test has no fixture to restore the table, and the hook must not outlive the vector it
    // writes to.
    DialogHookTable = DialogHooks();
    // The booster id is sent as 100 + 4 = 104. One gold counts as 5; coins are divided by 40, so
    // 1000 gives 25, while 10 would give 0 and is raised to 1. A price of 0 is reported by an
    // event type of its own, with amount 0.
    EXPECT_EQ(
        events,
        (std::vector<ListEventRecord>{
            {26, {9, 104, 5}}, {23, {9, 104, 5}}, {24, {9, 104, 25}}, {24, {9, 104, 1}}, {25, {9, 104, 0}}}));
}

}  // namespace

namespace {

TEST_F(SelectBoosterTest, AnUnreadableLevelDoesNotStart) {
    // The level is read when the scene starts, so the scene is left and started again after the
    // level number changes.
    Leave();
    FakeWorld::levelNumber = 4;
    StartScene(scene);
    EXPECT_FALSE(scene.levelRead);
    Click(scene, scene.playButton);
    EXPECT_EQ(PendingScene, nullptr);
    // Play is ignored outright, so leaving later would not charge for a level that never began.
    EXPECT_FALSE(scene.playPressed);
}

TEST_F(SelectBoosterTest, AnOfferInAnUnknownCurrencyCannotBeBought) {
    // Kind 7 lies outside the five totals of GetMoneyNeeded. The price of 0 and the ample gold
    // rule out lack of money as the reason for the refusal.
    FakeWorld::offers[0] = {BoosterType::MEGA, 0, 7};
    FakeWorld::money[Gold] = 1000;
    Click(scene, scene.boosterButtons[0]);
    EXPECT_FALSE(scene.boosterButtons[0]->highlighted);
    Click(scene, scene.playButton);
    Leave();
    EXPECT_TRUE(LevelInstance.Session.Boosters.empty());
}

}  // namespace
