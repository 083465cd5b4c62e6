/*
 * Checks which cards the booster information list shows, how far it scrolls, and how the two
 * pop-ups open over a parent and return to it. The list tests work on a bare control with fixed
 * rectangles, while the pop-up tests run real scene switches through SwitchTo and NextFrame.
 * Parent must be set before SwitchTo, since closing goes back to it. The level and the scenes are
 * global objects shared between tests.
 */
#include "game/dialogs/BoosterInfoScene.h"

#include "game/dialogs/NotEnoughMoneyScene.h"
#include "tests/game/dialogs/DialogTestSupport.h"

namespace {

using Cards = std::vector<std::pair<int, bool>>;

// Reduces the items to id and kind, because actions and boosters may share an id and only the pair
// tells them apart.
Cards CardsOf(const BoosterInfoControl& list) {
    Cards cards;
    for (const BoosterInfoItem& item : list.items) cards.push_back({item.id, item.isBooster});
    return cards;
}

// Cards 100 high in a list 400 high.
BoosterInfoControl MakeList() {
    return BoosterInfoControl(RectF(0, 100, 500, 500), RectF(0, 100, 500, 200));
}

// One whole gesture. The press at y = 300 lies inside the list, which spans 100 to 500, so the
// drag is accepted; dy below zero scrolls towards the last card.
void Drag(BoosterInfoControl& list, float dy) {
    list.OnMouseDown(250.0f, 300.0f);
    list.OnMouseMove(250.0f, 300.0f + dy);
    list.OnMouseUp(250.0f, 300.0f + dy);
}

TEST(BoosterInfoControl, OfferedBoostersInOrder) {
    BoosterInfoControl list = MakeList();
    list.Fill({4, 15});
    EXPECT_EQ(CardsOf(list), (Cards{{4, true}, {15, true}}));
}

// An empty id list makes Fill read the level instead. Actions come first: flags 0, 1 and 4 are
// set, but 1 gets no card. Of the session's boosters only 5 and 7 remain, in session order.
// LevelInstance is global, hence the reset before and after.
TEST(BoosterInfoControl, InALevelTheActionsThenTheBoostersThatAct) {
    LevelInstance = Level();
    LevelInstance.InGameActionFlags[0] = true;
    LevelInstance.InGameActionFlags[1] = true;
    LevelInstance.InGameActionFlags[4] = true;
    LevelInstance.Session.Boosters = {1, 5, 15, 9, 7};
    BoosterInfoControl list = MakeList();
    list.Fill({});
    EXPECT_EQ(CardsOf(list), (Cards{{0, false}, {4, false}, {5, true}, {7, true}}));
    LevelInstance = Level();
}

// Three cards take 300 of the 400 available, so there is nothing to scroll and the offset stays at
// 0. The last check shows that a release without a press before it is not consumed.
TEST(BoosterInfoControl, AShortListDoesNotScroll) {
    BoosterInfoControl list = MakeList();
    list.Fill({1, 2, 3});
    Drag(list, -150.0f);
    EXPECT_EQ(list.scrollOffset, 0.0f);
    EXPECT_EQ(list.scrollFraction, 0.0f);
    EXPECT_FALSE(list.OnMouseUp(250.0f, 300.0f));
}

// Ten cards are 1000 high in a list of 400, so the offset runs from 0 down to -600, where the
// fraction is 1. Larger drags are held at either end.
TEST(BoosterInfoControl, ALongListStopsAtItsLastCard) {
    BoosterInfoControl list = MakeList();
    list.Fill({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    Drag(list, -150.0f);
    EXPECT_EQ(list.scrollOffset, -150.0f);
    Drag(list, -5000.0f);
    EXPECT_EQ(list.scrollOffset, -600.0f);
    EXPECT_EQ(list.scrollFraction, 1.0f);
    list.Update();
    // Positions follow the offset after Update. The last card starts at 100 - 600 + 900 = 400 and
    // ends at 500, flush with the bottom of the list.
    EXPECT_EQ(list.items[9].position.y, 100.0f - 600.0f + 900.0f);
    Drag(list, 5000.0f);
    EXPECT_EQ(list.scrollOffset, 0.0f);
}

// The press at y = 700 is below the list's bottom edge of 500, so the move that follows must be
// ignored even though it ends at the edge of the list.
TEST(BoosterInfoControl, APressOutsideTheListDoesNotDrag) {
    BoosterInfoControl list = MakeList();
    list.Fill({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    list.OnMouseDown(250.0f, 700.0f);
    list.OnMouseMove(250.0f, 100.0f);
    EXPECT_EQ(list.scrollOffset, 0.0f);
}

using PopupTest = DialogTest;

TEST_F(PopupTest, BoosterInfoInALevelIsFilledFromTheLevelAndClosesToItsOpener) {
    RecordingScene& opener = game;
    StartScene(opener);
    LevelInstance.InGameActionFlags[2] = true;
    LevelInstance.Mode = LevelMode::Memory;
    // Clearing the offered ids is what makes the scene fill its list from the level's flags.
    GameSceneHookTable.clearBoosterInfoIds();
    BoosterInfoSceneInstance.Parent = &opener;
    BoosterInfoSceneInstance.SwitchTo();
    NextFrame();
    ASSERT_NE(BoosterInfoSceneInstance.list, nullptr);
    EXPECT_EQ(CardsOf(*BoosterInfoSceneInstance.list), (Cards{{2, false}}));
    Click(BoosterInfoSceneInstance, BoosterInfoSceneInstance.closeButton);
    EXPECT_EQ(PendingScene, &opener);
    NextFrame();
    // The opener is suspended and resumed, not initialised a second time, so its state survives
    // the pop-up.
    EXPECT_EQ(log, (std::vector<std::string>{"game.init", "game.suspend", "game.resume"}));
}

// An id of -1 means "leave the item alone", so 21 survives the second call while the gold flag
// changes. Closing resets the item to 0 and drops the parent, so the next opener has to set both
// anew.
TEST_F(PopupTest, NotEnoughMoneyForgetsItsItemWhenItCloses) {
    RecordingScene& opener = game;
    StartScene(opener);
    NotEnoughMoneyScene& offer = NotEnoughMoneySceneInstance;
    GameSceneHookTable.setNotEnoughMoney(false, 21);
    EXPECT_FALSE(offer.IsGold);
    EXPECT_EQ(offer.ItemId, 21);
    // The extra-moves opener keeps the item that is there.
    GameSceneHookTable.setNotEnoughMoney(true, -1);
    EXPECT_TRUE(offer.IsGold);
    EXPECT_EQ(offer.ItemId, 21);
    offer.Parent = &opener;
    offer.SwitchTo();
    NextFrame();
    Click(offer, offer.closeButton);
    EXPECT_EQ(PendingScene, &opener);
    NextFrame();
    EXPECT_EQ(CurrentScene, &opener);
    EXPECT_EQ(offer.ItemId, 0);
    EXPECT_EQ(offer.Parent, nullptr);
}

// Stacks two pop-ups on the opener and changes the screen size while the upper one is current.
// Relayout must pass the new size down through Parent, or the lower scene would come back with the
// old layout. Its buttons are made again on return.
TEST_F(PopupTest, ARelayoutOfAPopupReachesItsParentChain) {
    RecordingScene& opener = game;
    StartScene(opener);
    NotEnoughMoneyScene& offer = NotEnoughMoneySceneInstance;
    BoosterInfoScene& info = BoosterInfoSceneInstance;
    info.Parent = &opener;
    info.SwitchTo();
    NextFrame();
    offer.Parent = &info;
    offer.SwitchTo();
    NextFrame();
    SetScreen(1920, 1080);
    offer.Relayout();
    EXPECT_EQ(offer.layout.lastScreenWidth, 1920.0f);
    EXPECT_EQ(info.layout.lastScreenWidth, 1920.0f);
    // Under the upper pop-up the information scene keeps no buttons.
    EXPECT_EQ(info.closeButton, nullptr);
    offer.OnBack();
    NextFrame();
    EXPECT_EQ(CurrentScene, &info);
    EXPECT_NE(info.closeButton, nullptr);
}

}  // namespace
