/*
 * Feeds the game's social callbacks with pictures, JSON and request names, then checks the effects
 * on save files, textures, statistics, friends and the calls made to the service. Tests that skip
 * UseService show what still happens with no service in the slot; the others compare the fake's
 * call list. The slot, the textures and the level packs are global, so teardown clears them before
 * the base fixture cleans up.
 */
#include "game/social/GameFacebook.h"

#include "engine/graphics/TextureManager.h"
#include "engine/services/Services.h"
#include "game/progress/LevelPack.h"
#include "tests/game/social/FakeServices.h"
#include "tests/game/social/SocialFixture.h"

namespace {

class GameFacebookTest : public SocialTest {
protected:
    void TearDown() override {
        // The slot points at a member of this fixture, so it must be emptied before the object
        // goes away.
        ActiveSocialService = nullptr;
        DestroyTextures();
        DestroyLevelPacks();
        SocialTest::TearDown();
    }
    void UseService() { ActiveSocialService = &service; }

    FakeSocialService service;
};

TEST_F(GameFacebookTest, RequestTypeNamesMatchExactly) {
    // Type 3 is the answer for any name that is not one of the three known ones. A different case,
    // a trailing space or a plural is enough to miss.
    const struct {
        const char* name;
        int type;
    } cases[] = {{"sendenergy", 0}, {"askenergy", 1},  {"sendbooster", 2}, {"SendEnergy", 3},
                 {"", 3},           {"askenergy ", 3}, {"sendboosters", 3}};
    for (const auto& c : cases) EXPECT_EQ(RequestTypeFromName(c.name), c.type) << c.name;
}

TEST_F(GameFacebookTest, OnlyJpegPicturesOfPlainIdsAreStored) {
    const uint8_t jpeg[] = {0xFF, 0xD8, 0xFF, 0xE0, 1, 2, 3};
    const uint8_t png[] = {0x89, 0x50, 0x4E, 0x47};
    // Only the first of these is stored: 78 fails on its data, 79 on the path in its id, and 80
    // because a length of 1 is too short to recognise, even though the buffer behind it holds
    // more.
    GameFacebookInstance.OnPicture("77", jpeg, sizeof jpeg);
    GameFacebookInstance.OnPicture("78", png, sizeof png);
    GameFacebookInstance.OnPicture("../79", jpeg, sizeof jpeg);
    GameFacebookInstance.OnPicture("80", jpeg, 1);
    EXPECT_EQ(save.Read("avatar_77.jpg"), std::string(reinterpret_cast<const char*>(jpeg), sizeof jpeg));
    EXPECT_EQ(FileSystemInstance.Find("avatar_78.jpg"), nullptr);
    EXPECT_EQ(FileSystemInstance.Find("avatar_79.jpg"), nullptr);
    EXPECT_EQ(FileSystemInstance.Find("avatar_80.jpg"), nullptr);
    // An accepted picture gets a texture as well as a file.
    EXPECT_NE(FindTexture("avatar_77.jpg"), nullptr);
    EXPECT_EQ(FindTexture("avatar_78.jpg"), nullptr);
}

// Friends' pictures live under names of their own: a friend whose id names one of the game's
// pictures cannot replace it, and no lookup shows a data picture for a friend.
TEST_F(GameFacebookTest, APictureNeverTakesTheNameOfAGamePicture) {
    const uint8_t jpeg[] = {0xFF, 0xD8, 0xFF, 0xE0, 1, 2, 3};
    const struct {
        const char* id;
        // A plain id becomes "avatar_" + id + ".jpg"; an empty string means the id is refused and
        // has no picture name at all.
        const char* stored;
    } cases[] = {{"back0", "avatar_back0.jpg"},
                 {"titlescreen", "avatar_titlescreen.jpg"},
                 {"splash2", "avatar_splash2.jpg"},
                 {"1234", "avatar_1234.jpg"},
                 {"a/b", ""}};
    for (const auto& c : cases) {
        EXPECT_EQ(FriendPictureName(c.id), c.stored) << c.id;
        // A game picture of the id's name is never a friend's picture.
        GetOrCreateTexture(std::string(c.id) + ".jpg");
        // The game picture created just above has the bare name, such as "back0.jpg", and must not
        // be found under the friend's name before a picture has arrived.
        EXPECT_EQ(FindTexture(FriendPictureName(c.id)), nullptr) << c.id;
        GameFacebookInstance.OnPicture(c.id, jpeg, sizeof jpeg);
        EXPECT_EQ(FileSystemInstance.Find(std::string(c.id) + ".jpg"), nullptr) << c.id;
        // A refused id has no stored name, so there is no file to look for.
        if (*c.stored) {
            EXPECT_NE(FileSystemInstance.Find(c.stored), nullptr) << c.id;
        }
    }
}

// "askenergy" is type 1 and raises only that counter; an unknown name must not be counted under
// any of the three real types.
TEST_F(GameFacebookTest, RequestSentCountsItsType) {
    GameFacebookInstance.OnRequestSent("askenergy");
    GameFacebookInstance.OnRequestSent("bogus");
    EXPECT_EQ(StatisticsInstance.SentRequests[0], 0);
    EXPECT_EQ(StatisticsInstance.SentRequests[1], 1);
    EXPECT_EQ(StatisticsInstance.SentRequests[2], 0);
}

TEST_F(GameFacebookTest, UserInfoMarksTheConnection) {
    GameFacebookInstance.OnUserInfo(R"({"id": "5"})");
    EXPECT_EQ(StatisticsInstance.FBConnected, 1);
    EXPECT_EQ(UserId(), "5");
}

TEST_F(GameFacebookTest, LoginAndFriendsAskTheServiceWhenThereIsOne) {
    GameFacebookInstance.OnLogin();
    // Friends are kept even with no service to ask: "b" is known afterwards, but its picture has
    // not been requested yet.
    GameFacebookInstance.OnFriends(R"({"data": [{"id": "b", "installed": true}, {"id": "c"}]})");
    EXPECT_EQ(FindFriend("b")->Id, "b");
    UseService();
    GameFacebookInstance.OnLogin();
    // This list names only "a", yet the picture of "b" is requested too, because "b" is still
    // known from the first round. "c" was not marked as installed and gets no picture request.
    GameFacebookInstance.OnFriends(R"({"data": [{"id": "a", "installed": true}]})");
    EXPECT_EQ(service.calls, (std::vector<std::string>{"FetchUserInfo", "FetchFriends", "FetchRequests",
                                                       "FetchPicture a 200", "FetchPicture b 200"}));
}

// A friend added with false is only invitable. The request leaves no timer on that friend and
// causes no players file to be written.
TEST_F(GameFacebookTest, SendingToAnInvitableFriendStartsNoTimer) {
    AddFriend("inv", false);
    SendGameRequest("inv", 1);
    EXPECT_TRUE(FindInvitableFriend("inv")->GameRequestTimers.empty());
    EXPECT_EQ(FileSystemInstance.Find("players.txt"), nullptr);
}

TEST_F(GameFacebookTest, SendingWithoutServiceStillStartsTheTimer) {
    AddFriend("m", true);
    SendGameRequest("m", 2);
    ASSERT_EQ(FindFriend("m")->GameRequestTimers.size(), 1u);
    EXPECT_EQ(FindFriend("m")->GameRequestTimers[0].Type, 2);
    // The new timer is written to the players file as part of sending, not just kept in memory.
    EXPECT_NE(ReadPlayersText().find(u"<GameRequestTimer>"), std::u16string::npos);
    // 3 is not a real request type, so this call must not add a second timer.
    SendGameRequest("m", 3);
    EXPECT_EQ(FindFriend("m")->GameRequestTimers.size(), 1u);
}

TEST_F(GameFacebookTest, SentRequestsCarryLocalizedTexts) {
    // The text keys are built from the request type's name, here "sendenergy" followed by
    // "_request_title" and "_request_message".
    SetString("sendenergy_request_title", u"Energie f\u00fcr dich");
    SetString("sendenergy_request_message", u"Hier!");
    UseService();
    AddFriend("m", true);
    SendGameRequest("m", 0);
    // Several ids go out as one request, joined by commas in the given order; "x" and "y" are
    // included although they were never added as friends.
    SendGameRequestToMany({"x", "m", "y"}, 0);
    // Texts are UTF-16 in the game and UTF-8 for the service, so the u-umlaut becomes two bytes.
    // The type's name travels last, as the request data.
    const std::string expected = "|Energie f\xC3\xBCr dich|Hier!|sendenergy";
    EXPECT_EQ(service.calls,
              (std::vector<std::string>{"SendRequest m" + expected, "SendRequest x,m,y" + expected}));
}

TEST_F(GameFacebookTest, OutscoreLinkEncodesTheTitle) {
    SetString("level", u"Niv\u00e9au");
    // Two packs of six levels make the overall number checkable: pack index 1 and level index 2
    // give 6 + 2 + 1 = 9. Pack index 9 does not exist, so its number is 0.
    for (int levels : {6, 6}) {
        auto pack = std::make_unique<LevelPack>();
        pack->Name = "level0" + std::to_string(LevelPacks.size() + 1);
        pack->LevelsNum = levels;
        LevelPacks.push_back(std::move(pack));
    }
    UseService();
    GameFacebookInstance.PostOutscore(1, 2, 3);
    GameFacebookInstance.PostOutscore(9, 0, 0);
    const std::string page = OutscorePageAddress + "/outscore_friends.php?title=";
    // In "%209" the space is "%20" and the level number is the 9 after it. The accented letter is
    // escaped as its two UTF-8 bytes in lowercase hex.
    EXPECT_EQ(service.calls,
              (std::vector<std::string>{"PostLink OfflinePlayerId " + page + "Niv%c3%a9au%209&friends=3",
                                        "PostLink OfflinePlayerId " + page + "Niv%c3%a9au%200&friends=0"}));
    // Searching backwards from position 0 can only match at the very start, so this is a prefix
    // test.
    EXPECT_EQ(OutscorePageAddress.rfind("https://", 0), 0u);
}

}  // namespace
