/*
 * Drives a GameRequestControl with taps and drags and checks which rows it lists, how far it
 * scrolls and what a tap does to requests, energy, analytics and the social service. The tests
 * fill the global friend and request lists, BuildRows turns them into rows for the current Mode,
 * and mouse events then go to the control. Tests that press a row's buttons call Update between
 * BuildRows and the first press. Service, handlers and sinks are globals, so TearDown takes out
 * those that point at fixture members.
 */
#include "game/social/GameRequestControl.h"

#include "engine/graphics/Texture.h"
#include "engine/services/Services.h"
#include "engine/services/WarningBox.h"
#include "engine/ui/Button.h"
#include "game/level/GameTextures.h"
#include "game/progress/Analytics.h"
#include "tests/game/social/FakeServices.h"
#include "tests/game/social/SocialFixture.h"

namespace {

// CountBox is a free function with no fixture at hand, so the count is a global; SetUp zeroes it,
// or one test's boxes would count in the next.
int WarningBoxes = 0;
void CountBox(const std::u16string&, const std::u16string&) {
    ++WarningBoxes;
}

// Records just the type of each text event, which is enough to tell the tabs apart, and drops the
// other kinds of event.
struct TextEventSink : AnalyticsSink {
    std::vector<int> texts;
    void Init() override {}
    void ListEvent(int, const std::vector<int32_t>&) override {}
    void Event(int, int32_t, int32_t) override {}
    void TextEvent(int type, const std::string&, const std::string&) override { texts.push_back(type); }
};

class SocialRequestControlTest : public SocialTest {
protected:
    void SetUp() override {
        SocialTest::SetUp();
        LoadPlayers();
        WarningBoxes = 0;
        SetWarningBoxHandler(CountBox);
        // The rectangles are relative to a row, so in an unscrolled received list (10, 10) hits
        // the close button of the first row and (90, 10) its action button.
        RequestRowButtons.close = RectF(0, 0, 20, 20);
        RequestRowButtons.action = RectF(80, 0, 100, 20);
    }
    void TearDown() override {
        SetWarningBoxHandler(nullptr);
        SetNetworkCheckHandler(nullptr);
        // The service and the sink are members of the fixture, so the globals must let go of them
        // before it is destroyed.
        ActiveSocialService = nullptr;
        AnalyticsSinks.clear();
        SocialTest::TearDown();
    }
    // The network check passes, so the paths behind it run.
    void WithNetwork() {
        SetNetworkCheckHandler([] { return true; });
        ActiveSocialService = &service;
        AnalyticsSinks.assign(1, &sink);
        AnalyticsInitialized = true;
    }
    // Feeds one reply per request, with ids r0, r1 and so on. The replies add up instead of
    // replacing each other, so a count of 8 leaves eight received requests.
    static void ReceiveEnergy(int count) {
        for (int i = 0; i < count; ++i)
            ParseRequestsJson(
                R"({"data": [{"id": "r)" + std::to_string(i) +
                R"(", "from": {"id": "a"}, "to": {"id": "OfflinePlayerId"}, "data": "sendenergy"}]})");
    }
    void Tap(float x, float y) {
        control.OnMouseDown(x, y);
        control.OnMouseUp(x, y);
    }

    FakeSocialService service;
    TextEventSink sink;
    // Gives the friend on the other side of each row, in row order: the sender of a received
    // request, the receiver of an ask or invite row.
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
    ParseRequestsJson(
        R"({"data": [{"id": "r1", "from": {"id": "a"}, "to": {"id": "OfflinePlayerId"}, "data": "askenergy"}]})");
    control.Mode = RequestListMode::Received;
    control.BuildRows();
    EXPECT_EQ(RowFriends(control), std::vector<std::string>{"a"});
    control.Mode = RequestListMode::AskFriends;
    control.BuildRows();
    // Highest score first: b with 2000, c and d tied at 900, then a with 500. The request received
    // from a does not cost a its ask row.
    EXPECT_EQ(RowFriends(control), (std::vector<std::string>{"b", "c", "d", "a"}));
    control.Mode = RequestListMode::InviteFriends;
    control.BuildRows();
    EXPECT_EQ(RowFriends(control), std::vector<std::string>{"inv"});
}

// Five rows of 20 fill the list of 100 exactly, so the scroll range is 0. The drag of 100 upwards
// must leave the offset at 0, and the fraction must be 0 as well, not 0 divided by 0.
TEST_F(SocialRequestControlTest, ShortContentKeepsTheOffsetAtZero) {
    for (const char* id : {"a", "b", "c", "d", "e"}) AddFriend(id, true);
    AddAskRowsForFriends();
    control.Mode = RequestListMode::AskFriends;
    control.BuildRows();
    control.OnMouseDown(50, 250);
    control.OnMouseMove(50, 150);
    EXPECT_EQ(control.ScrollOffset, 0.0f);
    EXPECT_EQ(control.ScrollFraction, 0.0f);
}

// Eight rows of 20 are 160 high in a list of 100, which leaves 60 to scroll: the offset runs from
// 0 down to -60. Dragging from 290 to 260 gives -30, a fraction of 30 / 60 = 0.5, and moves far
// past either end stop at -60 or at 0.
TEST_F(SocialRequestControlTest, LongContentScrollsWithinItsRange) {
    for (int i = 0; i < 8; ++i) AddFriend("f" + std::to_string(i), true);
    AddAskRowsForFriends();
    control.Mode = RequestListMode::AskFriends;
    control.BuildRows();
    control.OnMouseDown(50, 290);
    control.OnMouseMove(50, 260);
    EXPECT_EQ(control.ScrollOffset, -30.0f);
    EXPECT_FLOAT_EQ(control.ScrollFraction, 0.5f);
    control.OnMouseMove(50, 0);
    EXPECT_EQ(control.ScrollOffset, -60.0f);
    EXPECT_FLOAT_EQ(control.ScrollFraction, 1.0f);
    control.OnMouseMove(50, 500);
    EXPECT_EQ(control.ScrollOffset, 0.0f);
    control.OnMouseUp(50, 500);
    EXPECT_FALSE(control.Dragging);
}

// With no network check handler set, the check counts as failed. Both buttons must stop at the
// warning box before they touch the request, so the gift is neither accepted nor lost.
TEST_F(SocialRequestControlTest, TappingWithoutNetworkShowsTheBoxAndKeepsTheRow) {
    ParseRequestsJson(
        R"({"data": [{"id": "r1", "from": {"id": "a"}, "to": {"id": "OfflinePlayerId"}, "data": "sendenergy"}]})");
    control.BuildRows();
    control.Update();
    ASSERT_EQ(control.Rows.size(), 1u);
    EXPECT_TRUE(control.Rows[0]->CloseButton->visible);
    const int energy = GetMoney(ResourceKind::Energy);
    // First the action button, then the close button: one box each makes the 2 expected below.
    control.OnMouseDown(90, 10);
    control.OnMouseUp(90, 10);
    control.OnMouseDown(10, 10);
    control.OnMouseUp(10, 10);
    EXPECT_EQ(WarningBoxes, 2);
    EXPECT_EQ(control.Rows.size(), 1u);
    EXPECT_EQ(SocialRequests.size(), 1u);
    EXPECT_EQ(GetMoney(ResourceKind::Energy), energy);
}

// The timer of type 1 marks a as asked a moment ago. Its row stays listed but shows the third
// picture, highlighted or not, and SendAll leaves it out.
TEST_F(SocialRequestControlTest, RefusedAskRowsAreGreyAndSkippedBySendAll) {
    ActiveSocialService = &service;
    AddFriend("a", true)->StartRequestTimer(1);
    AddFriend("b", true);
    AddFriend("c", true);
    AddAskRowsForFriends();
    // Marks only: the rows' buttons are not drawn here.
    static char marks[3];
    // The picture table is global. It is put back before the first ASSERT below, since a failed
    // ASSERT leaves the test at once and would leave the table pointing at the marks.
    Texture* saved[3];
    for (int i = 0; i < 3; ++i) {
        saved[i] = GameTextures::AskEnergyButton[i];
        GameTextures::AskEnergyButton[i] = reinterpret_cast<Texture*>(&marks[i]);
    }
    control.Mode = RequestListMode::AskFriends;
    control.BuildRows();
    control.Update();
    EXPECT_EQ(control.Rows[0]->ActionButton->texture, GameTextures::AskEnergyButton[2]);
    EXPECT_EQ(control.Rows[0]->ActionButton->highlightedTexture, GameTextures::AskEnergyButton[2]);
    EXPECT_EQ(control.Rows[1]->ActionButton->texture, GameTextures::AskEnergyButton[0]);
    EXPECT_EQ(control.Rows[1]->ActionButton->highlightedTexture, GameTextures::AskEnergyButton[1]);
    for (int i = 0; i < 3; ++i) GameTextures::AskEnergyButton[i] = saved[i];
    EXPECT_TRUE(control.AnyRowSendable());
    control.SendAll();
    ASSERT_EQ(service.calls.size(), 1u);
    EXPECT_EQ(service.calls[0].substr(0, 16), "SendRequest b,c|");
    // Sending started the timers of b and c, so nobody is left to ask and the second SendAll makes
    // no call.
    EXPECT_FALSE(control.AnyRowSendable());
    control.SendAll();
    EXPECT_EQ(service.calls.size(), 1u);
}

// A row scrolled out of the list (under the header) is not shown, so a tap there accepts
// nothing; a row inside the list is accepted and, being received, leaves the list.
TEST_F(SocialRequestControlTest, OnlyRowsInsideTheListTakeTaps) {
    WithNetwork();
    AddFriend("a", true);
    ReceiveEnergy(8);
    control.BuildRows();
    // An offset of -60 moves the rows up by three heights: row 0 covers y -60 to -40, row 2 covers
    // -20 to 0 and row 3 covers 0 to 20. The first two points below lie right on an action button,
    // so it is the edge of the list that must turn them down.
    control.ScrollOffset = -60.0f;
    control.Update();
    const struct {
        const char* what;
        float x, y;
        bool accepted;
    } cases[] = {{"row 0, scrolled out above", 90, -50, false},
                 {"row 2, scrolled out above", 90, -10, false},
                 {"row 3, first inside", 90, 10, true},
                 {"beside the list", 150, 10, false}};
    for (const auto& c : cases) {
        const int energy = GetMoney(ResourceKind::Energy);
        const size_t rows = control.Rows.size();
        Tap(c.x, c.y);
        control.Update();
        EXPECT_EQ(GetMoney(ResourceKind::Energy), energy + (c.accepted ? 1 : 0)) << c.what;
        EXPECT_EQ(control.Rows.size(), rows - (c.accepted ? 1 : 0)) << c.what;
    }
}

// After a change of screen size the inbox replaces the row layout: rows built before it take its
// rectangles and its close pictures (the size variant of the new screen).
TEST_F(SocialRequestControlTest, RowsFollowTheRowLayoutTheSceneReplaces) {
    AddFriend("a", true);
    ReceiveEnergy(2);
    Texture small("close.png"), smallPressed("close_hl.png");
    Texture large("close_156.png"), largePressed("close_hl_156.png");
    RequestRowButtons.closeTexture = &small;
    RequestRowButtons.closeHighlighted = &smallPressed;
    control.BuildRows();
    control.Update();
    RequestRowButtons.close = RectF(0, 0, 40, 40);
    RequestRowButtons.closeTexture = &large;
    RequestRowButtons.closeHighlighted = &largePressed;
    // Update alone has to bring the new layout to the existing rows, as BuildRows is not called
    // again.
    control.Update();
    for (const auto& row : control.Rows) {
        EXPECT_EQ(row->CloseButton->texture, &large);
        EXPECT_EQ(row->CloseButton->highlightedTexture, &largePressed);
        EXPECT_EQ(row->CloseButton->size.x, 40.0f);
    }
    // The textures are locals while the layout is global, and SetUp resets just its rectangles, so
    // these pointers must not outlive the test.
    RequestRowButtons.closeTexture = RequestRowButtons.closeHighlighted = nullptr;
}

// A release another element took ends the row buttons' presses: a later release on the row does
// not complete the old press.
TEST_F(SocialRequestControlTest, APressAnotherElementTookIsForgotten) {
    WithNetwork();
    AddFriend("a", true);
    ReceiveEnergy(1);
    control.BuildRows();
    control.Update();
    const int energy = GetMoney(ResourceKind::Energy);
    control.OnMouseDown(90, 10);
    EXPECT_TRUE(control.Rows[0]->ActionButton->pressed);
    control.CancelPress();
    EXPECT_FALSE(control.Rows[0]->ActionButton->pressed);
    EXPECT_FALSE(control.Rows[0]->ActionButton->highlighted);
    control.OnMouseUp(90, 10);
    EXPECT_EQ(GetMoney(ResourceKind::Energy), energy);
    EXPECT_EQ(control.Rows.size(), 1u);
}

// With the network check passing: each tab's action, its analytics event (35 received, 34 ask,
// 36 invite), the removal of a used received row, and ask-all.
TEST_F(SocialRequestControlTest, TheNetworkBoundPathsOfEachTab) {
    WithNetwork();
    AddFriend("a", true);
    AddFriend("b", true);
    AddFriend("inv", false);
    ReceiveEnergy(1);
    AddAskRowsForFriends();
    const struct {
        int mode;
        size_t rowsBefore, rowsAfter;
        int event;
        const char* call;
    } cases[] = {
        {RequestListMode::Received, 1, 0, 35, "DeleteRequest r0"},
        {RequestListMode::AskFriends, 2, 2, 34, "SendRequest a|"},
        {RequestListMode::InviteFriends, 1, 1, 36, "SendRequest inv|"},
    };
    for (const auto& c : cases) {
        service.calls.clear();
        sink.texts.clear();
        control.Mode = c.mode;
        control.BuildRows();
        control.Update();
        ASSERT_EQ(control.Rows.size(), c.rowsBefore) << c.mode;
        const float top = control.ListRect().y1;
        const int energy = GetMoney(ResourceKind::Energy);
        Tap(90, top + 10);
        EXPECT_EQ(control.Rows.size(), c.rowsAfter) << c.mode;
        EXPECT_EQ(sink.texts, std::vector<int>{c.event}) << c.mode;
        const std::string call = c.call;
        EXPECT_TRUE(std::any_of(service.calls.begin(), service.calls.end(), [&call](const std::string& made) {
            // Searching back from position 0 can match at the start alone, so this is a prefix
            // test; the rest of the call is left open.
            return made.rfind(call, 0) == 0;
        })) << c.mode;
        EXPECT_EQ(GetMoney(ResourceKind::Energy), energy + (c.mode == RequestListMode::Received ? 1 : 0));
    }
    EXPECT_EQ(std::count_if(SocialRequests.begin(), SocialRequests.end(),
                            [](const auto& r) { return r->IsReceived(); }),
              0);
    // Ask-all: everyone who may be asked now, one request, event 34.
    FindFriend("a")->GameRequestTimers.clear();
    service.calls.clear();
    sink.texts.clear();
    control.Mode = RequestListMode::AskFriends;
    control.BuildRows();
    control.SendAll();
    ASSERT_EQ(service.calls.size(), 1u);
    EXPECT_EQ(service.calls[0].substr(0, 16), "SendRequest a,b|");
    EXPECT_EQ(sink.texts, std::vector<int>{34});
}

}  // namespace
