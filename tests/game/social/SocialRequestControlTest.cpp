/*
 * Drives the request list control without drawing it: the tests fill the global SocialRequests,
 * choose a mode, let BuildRows pick and order the rows, and then send mouse events or SendAll.
 * Rows have to be rebuilt after a change of mode, and Update has to run before the state of the
 * buttons is read. A fake social service records what would be sent, and leaving it out plays the
 * part of a missing network.
 */
#include "game/social/SocialRequestControl.h"

#include "engine/services/Services.h"
#include "engine/services/WarningBox.h"
#include "engine/ui/Button.h"
#include "game/match/GameTextures.h"
#include "tests/game/social/FakeServices.h"
#include "tests/game/social/SocialFixture.h"

namespace {

int WarningBoxes = 0;
// Stands in for the real warning box, so that a test can count the boxes.
void CountBox(const std::u16string&, const std::u16string&) {
    ++WarningBoxes;
}

class SocialRequestControlTest : public SocialTest {
protected:
    void SetUp() override {
        SocialTest::SetUp();
        // Comes after the base SetUp, which frees all players. The replies parsed below are
        // addressed to the offline user.
        LoadPlayers();
        WarningBoxes = 0;
        SetWarningBoxHandler(CountBox);
        // Close takes x 0 to 20 of a row and action x 80 to 100, so the taps below at x 10 and x
        // 90 hit one each.
        RequestRowButtons.close = RectF(0, 0, 20, 20);
        RequestRowButtons.action = RectF(80, 0, 100, 20);
    }
    void TearDown() override {
        SetWarningBoxHandler(nullptr);
        // The fake service is a local of the test that sets it, so the pointer is cleared here.
        ActiveSocialService = nullptr;
        SocialTest::TearDown();
    }
    // Names the other side of each row: the sender of a received request, otherwise the friend it
    // goes to.
    static std::vector<std::string> RowFriends(const GameRequestControl& control) {
        std::vector<std::string> ids;
        for (const auto& row : control.Rows)
            ids.push_back(row->Request->IsReceived() ? row->Request->From : row->Request->To);
        return ids;
    }
    // Lists 100 high, rows 20 high: five rows fit.
    GameRequestControl control{RectF(0, 0, 100, 100), RectF(0, 200, 100, 300), RectF(0, 0, 100, 20)};
};

TEST_F(SocialRequestControlTest, ModesShowTheirOwnRowsAndAskRowsSortByScore) {
    AddFriend("a", true, 500);
    AddFriend("b", true, 2000);
    AddFriend("c", true, 900);
    AddFriend("d", true, 900);
    AddFriend("inv", false);
    // Parsing a reply also adds the ask rows for installed friends, so this test need not add them
    // itself.
    ParseRequestsJson(
        R"({"data": [{"id": "r1", "from": {"id": "a"}, "to": {"id": "OfflinePlayerId"}, "data": "askenergy"}]})");
    control.Mode = RequestListMode::Received;
    control.BuildRows();
    EXPECT_EQ(RowFriends(control), std::vector<std::string>{"a"});
    control.Mode = RequestListMode::AskFriends;
    control.BuildRows();
    // Scores fall from 2000 over 900 to 500, and c and d with equal scores keep the order in which
    // they were added.
    EXPECT_EQ(RowFriends(control), (std::vector<std::string>{"b", "c", "d", "a"}));
    control.Mode = RequestListMode::InviteFriends;
    control.BuildRows();
    EXPECT_EQ(RowFriends(control), std::vector<std::string>{"inv"});
}

TEST_F(SocialRequestControlTest, ShortContentKeepsTheOffsetAtZero) {
    for (const char* id : {"a", "b", "c", "d", "e"}) AddFriend(id, true);
    AddAskRowsForFriends();
    control.Mode = RequestListMode::AskFriends;
    control.BuildRows();
    // Five rows of 20 fill the height of 100 exactly, so a drag of 100 upwards has nothing to
    // scroll.
    control.OnMouseDown(50, 250);
    control.OnMouseMove(50, 150);
    EXPECT_EQ(control.ScrollOffset, 0.0f);
    EXPECT_EQ(control.ScrollFraction, 0.0f);
}

TEST_F(SocialRequestControlTest, LongContentScrollsWithinItsRange) {
    for (int i = 0; i < 8; ++i) AddFriend("f" + std::to_string(i), true);
    AddAskRowsForFriends();
    control.Mode = RequestListMode::AskFriends;
    control.BuildRows();
    // Eight rows are 160 high in a list of 100, which leaves 60 to scroll. Moving from 290 to 260
    // gives -30, half of the range.
    control.OnMouseDown(50, 290);
    control.OnMouseMove(50, 260);
    EXPECT_EQ(control.ScrollOffset, -30.0f);
    EXPECT_FLOAT_EQ(control.ScrollFraction, 0.5f);
    // The offset follows the distance from the press: -290 is held at -60 here, and +210 is held
    // at 0 below.
    control.OnMouseMove(50, 0);
    EXPECT_EQ(control.ScrollOffset, -60.0f);
    EXPECT_FLOAT_EQ(control.ScrollFraction, 1.0f);
    control.OnMouseMove(50, 500);
    EXPECT_EQ(control.ScrollOffset, 0.0f);
    control.OnMouseUp(50, 500);
    EXPECT_FALSE(control.Dragging);
}

TEST_F(SocialRequestControlTest, TappingWithoutNetworkShowsTheBoxAndKeepsTheRow) {
    ParseRequestsJson(
        R"({"data": [{"id": "r1", "from": {"id": "a"}, "to": {"id": "OfflinePlayerId"}, "data": "sendenergy"}]})");
    control.BuildRows();
    control.Update();
    ASSERT_EQ(control.Rows.size(), 1u);
    EXPECT_TRUE(control.Rows[0]->CloseButton->visible);
    const int energy = GetMoney(ResourceKind::Energy);
    // The first tap hits the action button and the second the close button. Each shows a box and
    // leaves the request and the energy alone.
    control.OnMouseDown(90, 10);
    control.OnMouseUp(90, 10);
    control.OnMouseDown(10, 10);
    control.OnMouseUp(10, 10);
    EXPECT_EQ(WarningBoxes, 2);
    EXPECT_EQ(control.Rows.size(), 1u);
    EXPECT_EQ(SocialRequests.size(), 1u);
    EXPECT_EQ(GetMoney(ResourceKind::Energy), energy);
}

TEST_F(SocialRequestControlTest, RefusedAskRowsAreGreyAndSkippedBySendAll) {
    FakeSocialService service;
    ActiveSocialService = &service;
    // The running timer of type 1 makes the row of a refuse another ask.
    AddFriend("a", true)->StartRequestTimer(1);
    AddFriend("b", true);
    AddFriend("c", true);
    AddAskRowsForFriends();
    // Marks only: the rows' buttons are not drawn here.
    static char marks[3];
    // The textures are global, so the real pointers are kept and put back before the test goes on.
    Texture* saved[3];
    for (int i = 0; i < 3; ++i) {
        saved[i] = GameTextures::AskEnergyButton[i];
        GameTextures::AskEnergyButton[i] = reinterpret_cast<Texture*>(&marks[i]);
    }
    control.Mode = RequestListMode::AskFriends;
    control.BuildRows();
    control.Update();
    // Picture 2 is the grey one and serves both states, so a refused row does not change when
    // pressed. A sendable row uses 0 and 1.
    EXPECT_EQ(control.Rows[0]->ActionButton->texture, GameTextures::AskEnergyButton[2]);
    EXPECT_EQ(control.Rows[0]->ActionButton->highlightedTexture, GameTextures::AskEnergyButton[2]);
    EXPECT_EQ(control.Rows[1]->ActionButton->texture, GameTextures::AskEnergyButton[0]);
    EXPECT_EQ(control.Rows[1]->ActionButton->highlightedTexture, GameTextures::AskEnergyButton[1]);
    for (int i = 0; i < 3; ++i) GameTextures::AskEnergyButton[i] = saved[i];
    EXPECT_TRUE(control.AnyRowSendable());
    control.SendAll();
    // All sendable friends go out in one call, b and c together. After it they are refused too, so
    // the second SendAll calls nothing.
    ASSERT_EQ(service.calls.size(), 1u);
    EXPECT_EQ(service.calls[0].substr(0, 16), "SendRequest b,c|");
    EXPECT_FALSE(control.AnyRowSendable());
    control.SendAll();
    EXPECT_EQ(service.calls.size(), 1u);
}

}  // namespace
