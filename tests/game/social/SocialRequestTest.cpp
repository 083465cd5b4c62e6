/*
 * Checks the list of social requests from the parsed reply to the accepted request. SocialRequests
 * holds three kinds of row side by side: requests received from the network, local rows for asking
 * installed friends, and local rows for inviting others. Accept changes money, statistics, friend
 * timers and the saved files, and talks to the active social service if there is one. The fake
 * service records its calls as text, so the tests can check both their content and their order.
 */
#include "game/social/SocialRequest.h"

#include <iterator>
#include <string>
#include <vector>

#include "engine/services/Services.h"
#include "tests/game/social/FakeServices.h"
#include "tests/game/social/SocialFixture.h"

namespace {

class SocialRequestTest : public SocialTest {
protected:
    void SetUp() override {
        SocialTest::SetUp();
        // Gives the tests the offline user, whose id decides which requests in a reply are kept.
        LoadPlayers();
    }
    void TearDown() override {
        // The service is a local of the test, so the global pointer is cleared before it can be
        // used again.
        ActiveSocialService = nullptr;
        SocialTest::TearDown();
    }
    // Writes each request as [id,from,to,data], so one comparison covers content, order and count.
    static std::string Rows() {
        std::string out;
        for (const auto& r : SocialRequests)
            out += "[" + r->Id + "," + r->From + "," + r->To + "," + r->Data + "]";
        return out;
    }
};

TEST_F(SocialRequestTest, ReplyKeepsOnlyRequestsToTheUserOnce) {
    ParseRequestsJson(R"({"data": [
        {"id": "r1", "from": {"id": "f"}, "to": {"id": "OfflinePlayerId"}, "data": "sendenergy"},
        {"id": "r2", "from": {"id": "f"}, "to": {"id": "someone"}, "data": "sendenergy"},
        {"id": "r1", "from": {"id": "f"}, "to": {"id": "OfflinePlayerId"}, "data": "sendenergy"},
        {"id": "r3", "from": {"id": 5}, "to": {"id": "OfflinePlayerId"}, "data": "askenergy"},
        {"id": "r4", "from": {"id": "g"}, "to": {"id": "OfflinePlayerId"}, "data": 2},
        {"id": "", "from": {"id": "g"}, "to": {"id": "OfflinePlayerId"}, "data": "askenergy"},
        {"id": 99, "from": {"id": "g"}, "to": {"id": "OfflinePlayerId"}, "data": "sendbooster"}
    ]})");
    // Dropped are r2 for someone else, the second r1, r3 and r4 with a number where text belongs,
    // and the empty id. A number as the request's own id is accepted and becomes the text 99. The
    // receiver is stored empty.
    EXPECT_EQ(Rows(), "[r1,f,,sendenergy][99,g,,sendbooster]");
    EXPECT_EQ(ReceivedRequestCount(), 2);
}

TEST_F(SocialRequestTest, AskRowsForEveryFriendOnceEvenAfterBadReplies) {
    for (const char* id : {"a", "b", "c"}) AddFriend(id, true);
    // Neither a broken reply nor an empty one keeps the ask rows away, and parsing twice does not
    // double them.
    ParseRequestsJson("{ not json");
    ParseRequestsJson(R"({"data": []})");
    EXPECT_EQ(Rows(),
              "[,OfflinePlayerId,a,askenergy][,OfflinePlayerId,b,askenergy][,OfflinePlayerId,c,askenergy]");
    EXPECT_TRUE(HasFriendsToAsk());
    // Ask rows come from the user, so they do not count as received.
    EXPECT_EQ(ReceivedRequestCount(), 0);
}

TEST_F(SocialRequestTest, InviteRowsAreReplacedByAFreshShuffle) {
    // Fourteen friends without the game are more than the ten invite rows allowed, so the limit
    // shows. The installed friend m gets an ask row instead.
    for (int i = 0; i < 14; ++i) AddFriend("i" + std::to_string(10 + i), false);
    AddFriend("m", true);
    AddAskRowsForFriends();
    RefreshInviteRequests();
    RefreshInviteRequests();
    int invites = 0;
    for (const auto& r : SocialRequests) invites += r->IsInviteRow();
    EXPECT_EQ(invites, 10);
    // Ten invites and one ask row. The second refresh replaces the first ten rather than adding to
    // them, and the ask row keeps its place in front.
    EXPECT_EQ(SocialRequests.size(), 11u);
    EXPECT_TRUE(SocialRequests[0]->IsAskRow());
    RemoveInviteRequests();
    EXPECT_EQ(SocialRequests.size(), 1u);
}

TEST_F(SocialRequestTest, AcceptingEnergyAtFullGoesAboveTheMaximum) {
    FakeSocialService service;
    ActiveSocialService = &service;
    const int full = Gameplay.EnergyMaxValue;
    // Starting at the maximum shows that a gift is added on top and not cut off at the limit.
    SettingsInstance.Money[ResourceKind::Energy] = full;
    SocialRequest gift{"r1", "f", "", "sendenergy"};
    gift.Accept();
    EXPECT_EQ(GetMoney(ResourceKind::Energy), full + 1);
    EXPECT_EQ(StatisticsInstance.MoneyEarned[ResourceKind::Energy], 1);
    EXPECT_EQ(StatisticsInstance.AcceptedRequests[0], 1);
    // Both files are absent at the start of a test, so finding them proves that Accept saved.
    EXPECT_NE(FileSystemInstance.Find("settings.txt"), nullptr);
    EXPECT_NE(FileSystemInstance.Find("statistics.txt"), nullptr);
    // The gift is also taken off the network, by its request id.
    EXPECT_EQ(service.calls, std::vector<std::string>{"DeleteRequest r1"});
}

TEST_F(SocialRequestTest, AcceptingAnAskSendsEnergyBack) {
    FakeSocialService service;
    ActiveSocialService = &service;
    AddFriend("f", true);
    SocialRequest ask{"r2", "f", "", "askenergy"};
    ask.Accept();
    EXPECT_EQ(StatisticsInstance.AcceptedRequests[1], 1);
    ASSERT_EQ(service.calls.size(), 2u);
    // A result of 0 from rfind at position 0 means that the text starts this way. The energy goes
    // out before the request is deleted.
    EXPECT_EQ(service.calls[0].rfind("SendRequest f|", 0), 0u);
    EXPECT_NE(service.calls[0].find("|sendenergy"), std::string::npos);
    EXPECT_EQ(service.calls[1], "DeleteRequest r2");
    ASSERT_EQ(FindFriend("f")->GameRequestTimers.size(), 1u);
    // Sending energy starts a timer of type 0 on the friend.
    EXPECT_EQ(FindFriend("f")->GameRequestTimers[0].Type, 0);
}

TEST_F(SocialRequestTest, AcceptingWithoutServiceKeepsTheBookkeeping) {
    AddFriend("f", true);
    SocialRequest booster{"r3", "f", "", "sendbooster"};
    const int before = GetMoney(ResourceKind::BoostersFromFriends);
    booster.Accept();
    // The booster is credited even without a service, while the counter at index 2 stays 0.
    EXPECT_EQ(GetMoney(ResourceKind::BoostersFromFriends), before + 1);
    EXPECT_EQ(StatisticsInstance.AcceptedRequests[2], 0);
    // A local ask row has no id and comes from the user. Accepting it starts the friend's timer
    // even without a service, but does not count as an accepted request.
    SocialRequest localAsk{"", UserId(), "f", "askenergy"};
    localAsk.Accept();
    EXPECT_EQ(FindFriend("f")->GameRequestTimers.size(), 1u);
    EXPECT_EQ(StatisticsInstance.AcceptedRequests[1], 0);
    // A request of a kind the game does not know changes nothing.
    const std::vector<int> money(std::begin(SettingsInstance.Money), std::end(SettingsInstance.Money));
    // Whole arrays are copied, so that a change to any kind of money or counter would show.
    const std::vector<int> earned(std::begin(StatisticsInstance.MoneyEarned),
                                  std::end(StatisticsInstance.MoneyEarned));
    const std::vector<int> accepted(std::begin(StatisticsInstance.AcceptedRequests),
                                    std::end(StatisticsInstance.AcceptedRequests));
    const size_t requests = SocialRequests.size();
    SocialRequest unknown{"r4", "f", "", "other"};
    unknown.Accept();
    EXPECT_EQ(std::vector<int>(std::begin(SettingsInstance.Money), std::end(SettingsInstance.Money)), money);
    EXPECT_EQ(std::vector<int>(std::begin(StatisticsInstance.MoneyEarned),
                               std::end(StatisticsInstance.MoneyEarned)),
              earned);
    EXPECT_EQ(std::vector<int>(std::begin(StatisticsInstance.AcceptedRequests),
                               std::end(StatisticsInstance.AcceptedRequests)),
              accepted);
    // The one timer is from the ask above, and the unknown request adds none.
    EXPECT_EQ(FindFriend("f")->GameRequestTimers.size(), 1u);
    EXPECT_EQ(SocialRequests.size(), requests);
}

// With the network there, an unknown request is only taken off it.
TEST_F(SocialRequestTest, AcceptingAnUnknownKindOnlyDeletesIt) {
    FakeSocialService service;
    ActiveSocialService = &service;
    AddFriend("f", true);
    const std::vector<int> money(std::begin(SettingsInstance.Money), std::end(SettingsInstance.Money));
    SocialRequest unknown{"r5", "f", "", "other"};
    unknown.Accept();
    EXPECT_EQ(service.calls, std::vector<std::string>{"DeleteRequest r5"});
    EXPECT_EQ(std::vector<int>(std::begin(SettingsInstance.Money), std::end(SettingsInstance.Money)), money);
    // No money or counter changed, so neither file is written.
    EXPECT_EQ(FileSystemInstance.Find("settings.txt"), nullptr);
    EXPECT_EQ(FileSystemInstance.Find("statistics.txt"), nullptr);
    EXPECT_TRUE(FindFriend("f")->GameRequestTimers.empty());
}

TEST_F(SocialRequestTest, RemoveRequestTakesOnlyThatRecord) {
    AddFriend("a", true);
    AddFriend("b", true);
    AddAskRowsForFriends();
    // Both ask rows have an empty id, so the record is picked by its address and not by its id.
    RemoveRequest(SocialRequests[0].get());
    EXPECT_EQ(Rows(), "[,OfflinePlayerId,b,askenergy]");
    FreeRequests();
    EXPECT_TRUE(SocialRequests.empty());
}

}  // namespace
