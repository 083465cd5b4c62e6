#include "game/social/Player.h"

#include "tests/game/social/SocialFixture.h"

namespace {

using PlayerTest = SocialTest;

TEST_F(PlayerTest, MissingFileGivesTheOfflineUser) {
    SetString("player", u"Player");
    LoadPlayers();
    ASSERT_NE(UserPlayer, nullptr);
    EXPECT_EQ(UserPlayer->Id, "OfflinePlayerId");
    EXPECT_EQ(UserPlayer->FirstName, u"Player");
    EXPECT_EQ(UserPlayer->IsUser, 1);
    EXPECT_FALSE(IsUserLoggedIn());
    ASSERT_EQ(InstalledFriends.size(), 1u);
}

}  // namespace
