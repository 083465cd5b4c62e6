/*
 * Checks how a MessagesScene picks its tab, polls for requests and keeps its list up to date,
 * using a fake service that records the calls made to it. Resume creates the control, Update polls
 * and shows newly arrived requests, and Suspend drops the control again. Time comes from the
 * global FrameTimeMs, so a test sets the length of a frame before it calls Update.
 */
#include "game/social/MessagesScene.h"

#include "engine/platform/Frame.h"
#include "engine/services/Services.h"
#include "engine/ui/GUIElementList.h"
#include "game/social/GameRequestControl.h"
#include "tests/game/social/FakeServices.h"
#include "tests/game/social/SocialFixture.h"

namespace {

class MessagesSceneTest : public SocialTest {
protected:
    void SetUp() override {
        SocialTest::SetUp();
        LoadPlayers();
        ActiveSocialService = &service;
        FrameTimeMs = 16.0f;
    }
    void TearDown() override {
        // Suspend comes first, so the scene gives up its control before the element list is
        // emptied.
        scene.Suspend();
        GUIElementList::DeleteAll();
        ActiveSocialService = nullptr;
        SocialTest::TearDown();
    }
    static void Receive(const std::string& id) {
        ParseRequestsJson(
            R"({"data": [{"id": ")" + id +
            R"(", "from": {"id": "a"}, "to": {"id": "OfflinePlayerId"}, "data": "sendenergy"}]})");
    }
    int Fetches() const {
        return int(std::count(service.calls.begin(), service.calls.end(), "FetchRequests"));
    }

    FakeSocialService service;
    MessagesScene scene;
};

TEST_F(MessagesSceneTest, StartTabFollowsReceivedRequests) {
    AddFriend("a", true);
    AddAskRowsForFriends();
    scene.PickStartTab();
    EXPECT_EQ(scene.ListMode, RequestListMode::AskFriends);
    Receive("r1");
    scene.PickStartTab();
    EXPECT_EQ(scene.ListMode, RequestListMode::Received);
}

TEST_F(MessagesSceneTest, RequestsAreFetchedAtOnceThenEvery15Seconds) {
    scene.Resume();
    scene.Update();
    EXPECT_EQ(Fetches(), 1);
    // Fifteen frames of 1000 ms use up the 15000 ms exactly, but the fetch waits for the frame
    // that goes past them, the sixteenth.
    FrameTimeMs = 1000.0f;
    for (int i = 0; i < 15; ++i) scene.Update();
    EXPECT_EQ(Fetches(), 1);
    scene.Update();
    EXPECT_EQ(Fetches(), 2);
    scene.Suspend();
    EXPECT_EQ(scene.control, nullptr);
    // Resuming starts the wait afresh: the next Update fetches at once, whatever was left of the
    // 15 seconds.
    scene.Resume();
    scene.Update();
    EXPECT_EQ(Fetches(), 3);
}

TEST_F(MessagesSceneTest, NewReceivedRequestsShowAtOnceOnTheReceivedTab) {
    AddFriend("a", true);
    scene.ListMode = RequestListMode::Received;
    scene.Resume();
    ASSERT_NE(scene.control, nullptr);
    EXPECT_TRUE(scene.control->Rows.empty());
    Receive("r1");
    scene.Update();
    EXPECT_EQ(scene.control->Rows.size(), 1u);
    scene.ChooseTab(RequestListMode::AskFriends);
    EXPECT_EQ(scene.control->Mode, RequestListMode::AskFriends);
    EXPECT_EQ(scene.control->Rows.size(), 1u);
    EXPECT_EQ(scene.control->Rows[0]->Request->To, "a");
    // A request that arrives while another tab is open must not switch the tab; it shows once the
    // received tab is chosen.
    Receive("r2");
    scene.Update();
    EXPECT_EQ(scene.control->Mode, RequestListMode::AskFriends);
    scene.ChooseTab(RequestListMode::Received);
    EXPECT_EQ(scene.control->Rows.size(), 2u);
}

// A friend without a picture is asked for one once while the game runs, not every frame its
// row is drawn.
TEST_F(MessagesSceneTest, APictureIsAskedForOncePerFriend) {
    AddFriend("a", true);
    AddFriend("b", true);
    AddAskRowsForFriends();
    scene.ListMode = RequestListMode::AskFriends;
    scene.Resume();
    ASSERT_NE(scene.control, nullptr);
    ASSERT_EQ(scene.control->Rows.size(), 2u);
    GUIControl item;
    item.Name = "mount_item";
    item.rect = RectF(0, 0, 100, 20);
    scene.layout.controls.push_back(item);
    // Two rows over five frames make ten draws, which must give two fetches, one per friend.
    for (int frame = 0; frame < 5; ++frame)
        for (const auto& row : scene.control->Rows) scene.DrawRow(*row);
    const std::vector<std::string> expected = {"FetchPicture a 200", "FetchPicture b 200"};
    std::vector<std::string> fetched;
    for (const std::string& call : service.calls)
        if (call.rfind("FetchPicture", 0) == 0) fetched.push_back(call);
    EXPECT_EQ(fetched, expected);
}

}  // namespace
