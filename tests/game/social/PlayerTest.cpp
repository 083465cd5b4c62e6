/*
 * Checks the player lists: how they are read from and written to players.txt, how service replies
 * change them, and how request timers decide who may be asked. Installed friends, invitable
 * friends and the user live in global lists that the functions under test share, and Reload
 * empties them so that what a test then sees must come from the file. Text from the file and from
 * replies is treated as hostile, so many cases feed damaged input and check that the lists keep
 * their old state. The clock is the fixture's Now(), which tests move by hand.
 */
#include "game/social/Player.h"

#include "engine/core/StringUtils.h"
#include "game/progress/LevelPack.h"
#include "tests/game/social/SocialFixture.h"

namespace {

class PlayerTest : public SocialTest {
protected:
    void WritePlayers(const std::u16string& text) {
        ASSERT_TRUE(FileSystemInstance.GetSaveRoot().WriteWideTextFile("players.txt", text));
    }
    // Rescan must come before LoadPlayers, so that a players.txt written since the last scan is
    // found.
    void Reload() {
        FreePlayers();
        Rescan();
        LoadPlayers();
    }
    static std::vector<std::string> Ids(const std::vector<std::unique_ptr<Player>>& list) {
        std::vector<std::string> ids;
        for (const auto& p : list) ids.push_back(p->Id);
        return ids;
    }
};

// Without a file the user is still there, under a fixed id and with the name from the string
// table, and stands in the installed list like a friend. Having this record does not count as
// being logged in.
TEST_F(PlayerTest, MissingFileGivesTheOfflineUser) {
    SetString("player", u"Player");
    LoadPlayers();
    ASSERT_NE(UserPlayer, nullptr);
    EXPECT_EQ(UserPlayer->Id, "OfflinePlayerId");
    EXPECT_EQ(UserPlayer->FirstName, u"Player");
    EXPECT_EQ(UserPlayer->IsUser, 1);
    EXPECT_FALSE(IsUserLoggedIn());
    EXPECT_EQ(Ids(InstalledFriends), std::vector<std::string>{"OfflinePlayerId"});
}

// Found by the social fuzz target: the time came back as 0 after the next save.
TEST_F(PlayerTest, RequestTimerBefore1970ReadsAsItIsWritten) {
    WritePlayers(u"<UserPlayer>\n{\nId=10001\n<GameRequestTimer>\n{\nType=1\nTime=-5\n}\n}\n");
    Reload();
    ASSERT_NE(FindFriend("10001"), nullptr);
    ASSERT_NE(FindFriend("10001")->FindRequestTimer(1), nullptr);
    // A negative time is raised to 0 on reading, so saving and reading again gives the same value.
    EXPECT_EQ(FindFriend("10001")->FindRequestTimer(1)->Time.seconds, 0);
    ASSERT_TRUE(SavePlayers());
    Reload();
    ASSERT_NE(FindFriend("10001")->FindRequestTimer(1), nullptr);
    EXPECT_EQ(FindFriend("10001")->FindRequestTimer(1)->Time.seconds, 0);
}

// A request sent "after now" (a clock set back, a damaged file) counts as sent now: the friend
// can be asked again one cooldown from now, not a day or for ever later.
TEST_F(PlayerTest, ARequestTimerAfterNowCountsAsNow) {
    // Both cooldowns are one hour, so the energy the user holds makes no difference here.
    Gameplay.AskEnergyRequestCooldown = 1.0f;
    Gameplay.AskEnergyWhenFullRequestCooldown = 1.0f;
    struct Case {
        const char* what;
        int64_t time;  // 0: sent now, then the clock moves back a day
        bool fromFile;
    } cases[] = {{"a day ahead, read", 1700000000 + 86400, true},
                 {"far ahead, read", 99999999999, true},
                 {"a day ahead, held", 1700000000 + 86400, false},
                 {"clock back", 0, false}};
    for (const Case& c : cases) {
        Now() = 1700000000;
        FreePlayers();
        if (c.fromFile) {
            WritePlayers(
                u"<UserPlayer>\n{\nId=10001\n}\n<Player>\n{\nId=20002\n<GameRequestTimer>\n{\nType=1\nTime=" +
                StringToWide(std::to_string(c.time)) + u"\n}\n}\n");
            Reload();
        } else {
            UserPlayer = AddFriend("10001", true);
            AddFriend("20002", true)->StartRequestTimer(1);
            // The held cases write the time straight into the timer, past any check made on
            // reading. In the last case the timer is set to now and the clock then goes back a
            // day, so the timer lies 86400 seconds ahead.
            FindFriend("20002")->FindRequestTimer(1)->Time.seconds = c.time ? c.time : Now();
            if (!c.time) Now() -= 86400;
        }
        ASSERT_NE(FindFriend("20002"), nullptr) << c.what;
        EXPECT_FALSE(CanSendGameRequest("20002", "askenergy")) << c.what;
        ASSERT_NE(FindFriend("20002")->FindRequestTimer(1), nullptr) << c.what;
        // The time itself has been corrected by now, not just the answer. If it stayed ahead, the
        // wait would be the cooldown plus the whole gap.
        EXPECT_EQ(FindFriend("20002")->FindRequestTimer(1)->Time.seconds, Now()) << c.what;
        // 3601 is the first whole second after the cooldown of 3600.
        Now() += 3601;
        EXPECT_TRUE(CanSendGameRequest("20002", "askenergy")) << c.what;
    }
}

TEST_F(PlayerTest, RoundTripKeepsWideNamesLevelsAndTimers) {
    Player* user = AddFriend("1000", true);
    user->FirstName = u"Zo\u00eb \u65e5\u672c";
    user->LastName = u"\u0141\u00f3d\u017a";
    user->CurrentLevel = "level0203.lvl";
    UserPlayer = user;
    Player* mate = AddFriend("2000", true);
    // Type 2 is started before type 0 and 50 seconds earlier; both the order and the times must
    // come back as they were, not sorted by type.
    mate->StartRequestTimer(2);
    Now() += 50;
    mate->StartRequestTimer(0);
    AddFriend("3000", false);
    ASSERT_TRUE(SavePlayers());

    Reload();
    ASSERT_NE(UserPlayer, nullptr);
    EXPECT_EQ(UserPlayer->Id, "1000");
    EXPECT_EQ(UserPlayer->IsUser, 1);
    EXPECT_EQ(UserPlayer->FirstName, u"Zo\u00eb \u65e5\u672c");
    EXPECT_EQ(UserPlayer->LastName, u"\u0141\u00f3d\u017a");
    EXPECT_EQ(UserPlayer->CurrentLevel, "level0203.lvl");
    EXPECT_EQ(Ids(InstalledFriends), (std::vector<std::string>{"1000", "2000"}));
    // The friend 3000 is invitable and not installed, and such friends are not kept in the file.
    EXPECT_TRUE(InvitableFriends.empty());
    const Player* back = FindFriend("2000");
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->GameRequestTimers.size(), 2u);
    EXPECT_EQ(back->GameRequestTimers[0].Type, 2);
    EXPECT_EQ(back->GameRequestTimers[0].Time.seconds, 1700000000);
    EXPECT_EQ(back->GameRequestTimers[1].Type, 0);
    EXPECT_EQ(back->GameRequestTimers[1].Time.seconds, 1700000050);
}

// The user's id 9 sorts after 1, so a file in id order would put the user second; the user's
// section must still come first.
TEST_F(PlayerTest, UserSectionComesFirstAndFileIsScrambledUtf16) {
    UserPlayer = AddFriend("9", true);
    AddFriend("1", true);
    ASSERT_TRUE(SavePlayers());
    const std::string raw = save.Read("players.txt");
    ASSERT_GE(raw.size(), 2u);
    // FF FE is the byte order mark of little-endian UTF-16.
    EXPECT_EQ(uint8_t(raw[0]), 0xFF);
    EXPECT_EQ(uint8_t(raw[1]), 0xFE);
    const std::u16string text = ReadPlayersText();
    EXPECT_LT(text.find(u"<UserPlayer>"), text.find(u"<Player>"));
    EXPECT_NE(text.find(u"Id=9"), std::u16string::npos);
}

// A section whose id is empty or looks like a path is dropped whole, while a bad level name just
// leaves the level empty. On a repeat the first one wins, both for the id 42 and for the two
// timers of type 1. No section names a user, so the offline user is added after the two that
// remain.
TEST_F(PlayerTest, HostileSectionsAreRefusedAndNamesCleaned) {
    WritePlayers(
        u"<Player>\n{\nId=../../etc/passwd\nFirstName=Evil\n}\n"
        u"<Player>\n{\nId=\nFirstName=Empty\n}\n"
        u"<Player>\n{\nId=42\nFirstName=Bob}x\nCurrentLevel=../up.lvl\n}\n"
        u"<Player>\n{\nId=42\nFirstName=Second\n}\n"
        u"<Player>\n{\nId=43\nFirstName=A//B\n<GameRequestTimer>\n{\nType=1\nTime=5\n}\n"
        u"<GameRequestTimer>\n{\nType=1\nTime=99\n}\n}\n");
    Reload();
    EXPECT_EQ(Ids(InstalledFriends), (std::vector<std::string>{"42", "43", "OfflinePlayerId"}));
    const Player* bob = FindFriend("42");
    ASSERT_NE(bob, nullptr);
    EXPECT_EQ(bob->CurrentLevel, "");
    EXPECT_EQ(bob->FirstName.find(u'}'), std::u16string::npos);
    const Player* second = FindFriend("43");
    // In the file "//" opens a comment: that is why names lose it before they are written.
    EXPECT_EQ(second->FirstName, u"A");
    ASSERT_EQ(second->GameRequestTimers.size(), 1u);
    EXPECT_EQ(second->GameRequestTimers[0].Time.seconds, 5);
    EXPECT_EQ(UserPlayer->Id, "OfflinePlayerId");
}

TEST_F(PlayerTest, CleanPlayerNameTable) {
    const struct {
        std::u16string in, out;
    } cases[] = {
        {u"Ann", u"Ann"},
        {u"  Ann \t", u"Ann"},
        {u"A\nB\rC\u0007D", u"ABCD"},
        {u"{x}", u"x"},
        {u"a//b///c", u"a/b/c"},
        {u"Line\u2028Sep\u0085", u"LineSep"},
        {u"\u00e9t\u00e9", u"\u00e9t\u00e9"},
    };
    for (const auto& c : cases) EXPECT_EQ(CleanPlayerName(c.in), c.out);
}

// The offline record's level passes to the new user and the record itself goes. The name is
// cleaned as well: the brace is dropped and the double slash becomes one.
TEST_F(PlayerTest, UserReplyMakesTheUserAndMergesTheOfflineRecord) {
    LoadPlayers();
    UserPlayer->CurrentLevel = "level0105.lvl";
    ParseUserJson(R"({"id": "555", "first_name": "J\u00f6rg{", "last_name": "X//Y"})");
    ASSERT_NE(UserPlayer, nullptr);
    EXPECT_EQ(UserPlayer->Id, "555");
    EXPECT_EQ(UserPlayer->IsUser, 1);
    EXPECT_EQ(UserPlayer->FirstName, u"J\u00f6rg");
    EXPECT_EQ(UserPlayer->LastName, u"X/Y");
    EXPECT_EQ(UserPlayer->CurrentLevel, "level0105.lvl");
    EXPECT_TRUE(IsUserLoggedIn());
    EXPECT_EQ(Ids(InstalledFriends), std::vector<std::string>{"555"});
    // The reply has saved the file by itself, so the new user survives a reload without a
    // SavePlayers here.
    Reload();
    EXPECT_EQ(UserPlayer->Id, "555");
    EXPECT_EQ(FindFriend("OfflinePlayerId"), nullptr);
}

TEST_F(PlayerTest, BadUserRepliesChangeNothing) {
    LoadPlayers();
    // In turn: cut short, an array, an id with a slash, an id that is an object, no id, a bare
    // string, null and nothing at all. None may replace the user or add a friend.
    for (const char* reply : {"{", "[1,2]", "{\"id\": \"a/b\"}", "{\"id\": {\"x\": 1}}",
                              "{\"first_name\": \"X\"}", "\"text\"", "null", ""}) {
        ParseUserJson(reply);
        EXPECT_EQ(UserPlayer->Id, "OfflinePlayerId") << reply;
        EXPECT_EQ(InstalledFriends.size(), 1u) << reply;
    }
}

TEST_F(PlayerTest, NumericIdsBecomeDecimalText) {
    ParseFriendsJson(
        R"({"data": [{"id": 12345678901234, "installed": true}, {"id": 7.5, "installed": true}]})");
    EXPECT_EQ(Ids(InstalledFriends), std::vector<std::string>{"12345678901234"});
}

// The text "true" is not the boolean, so a is taken as invitable. Repeats are dropped within one
// list but not across the two: the second b is ignored, while c, sent once each way, stands in
// both.
TEST_F(PlayerTest, FriendsReplySplitsInstalledAndInvitable) {
    ParseFriendsJson(R"({"data": [
        {"id": "b", "first_name": "Bea", "installed": true},
        {"id": "a", "first_name": "Al", "installed": "true"},
        {"id": "b", "first_name": "Other", "installed": true},
        {"id": "c", "installed": false},
        {"id": "c", "installed": true},
        {"id": "../x.jpg", "installed": true},
        "not an object", 17
    ]})");
    EXPECT_EQ(Ids(InstalledFriends), (std::vector<std::string>{"b", "c"}));
    EXPECT_EQ(Ids(InvitableFriends), (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(FindFriend("b")->FirstName, u"Bea");
    EXPECT_EQ(FindInvitableFriend("a")->LastName, u"");
}

TEST_F(PlayerTest, MalformedFriendsReplyKeepsTheOldLists) {
    ParseFriendsJson(R"({"data": [{"id": "b", "installed": true}]})");
    // Cut short, a number in place of the list, an array at the top and mismatched brackets: each
    // is refused before the old lists are touched.
    for (const char* reply : {R"({"data": [{"id": "z", "installed": true})", R"({"data": 5})", "[]", "{]"})
        ParseFriendsJson(reply);
    EXPECT_EQ(Ids(InstalledFriends), std::vector<std::string>{"b"});
    EXPECT_TRUE(InvitableFriends.empty());
}

TEST_F(PlayerTest, ScoresReplyTakesOnlyStringIdsAndIntegerScores) {
    AddFriend("a", true, 11);
    AddFriend("b", true, 22);
    AddFriend("c", true, 33);
    AddFriend("d", false, 44);
    ParseScoresJson(R"({"data": [
        {"user": {"id": "a"}, "score": 500},
        {"user": {"id": "b"}, "score": "900"},
        {"user": {"id": "c"}, "score": 1.5},
        {"user": {"id": "d"}, "score": 7},
        {"user": {"id": 1}, "score": 7},
        {"user": "a", "score": 7}
    ]})");
    EXPECT_EQ(FindFriend("a")->Score, 500);
    // A good reply first sets the installed friends' scores to 0, so b and c, whose scores are not
    // integers, lose their 22 and 33. The invitable d is left alone. The cut-off reply below is
    // refused before that reset, and a keeps 500.
    EXPECT_EQ(FindFriend("b")->Score, 0);
    EXPECT_EQ(FindFriend("c")->Score, 0);
    EXPECT_EQ(FindInvitableFriend("d")->Score, 44);
    ParseScoresJson("{\"data\": [{\"user\": {\"id\": \"a\"}, \"score\": 1}");
    EXPECT_EQ(FindFriend("a")->Score, 500);
}

TEST_F(PlayerTest, SetPlayerLevelWritesOnlyWhenTheLevelMovesOn) {
    AddFriend("f", true)->CurrentLevel = "level0104.lvl";
    // An earlier level, the same level, a path and an unknown player: none of the four may change
    // the record or write the file.
    SetPlayerLevel("f", "level0103.lvl");
    SetPlayerLevel("f", "level0104.lvl");
    SetPlayerLevel("f", "../level0109.lvl");
    SetPlayerLevel("nobody", "level0109.lvl");
    EXPECT_EQ(FindFriend("f")->CurrentLevel, "level0104.lvl");
    EXPECT_TRUE(ReadPlayersText().empty());
    EXPECT_FALSE(UserLevelChanged);
    SetPlayerLevel("f", "level0105.lvl");
    EXPECT_EQ(FindFriend("f")->CurrentLevel, "level0105.lvl");
    EXPECT_NE(ReadPlayersText().find(u"level0105.lvl"), std::u16string::npos);
}

TEST_F(PlayerTest, SetPlayerLevelForTheUserTakesTheFurthestOpenLevel) {
    auto pack = std::make_unique<LevelPack>();
    pack->Name = "level01";
    pack->LevelsNum = 6;
    LevelPacks.push_back(std::move(pack));
    auto record = std::make_unique<LevelPackProgress>("level01", 6);
    // The last entry above 0 is the third, so the user's level becomes level0103.lvl although the
    // call names level0101.lvl.
    record->Progress = {4, 3, 1, 0, 0, 0};
    SettingsInstance.Progress.push_back(std::move(record));
    LoadPlayers();
    SetPlayerLevel(UserId(), "level0101.lvl");
    EXPECT_EQ(UserPlayer->CurrentLevel, "level0103.lvl");
    EXPECT_TRUE(UserLevelChanged);
    DestroyLevelPacks();
}

TEST_F(PlayerTest, CanSendGameRequestFollowsListsAndCooldowns) {
    SettingsInstance.Money[ResourceKind::Energy] = 0;
    Gameplay.AskEnergyRequestCooldown = 1.0f;
    Gameplay.AskEnergyWhenFullRequestCooldown = 4.0f;
    Player* mate = AddFriend("m", true);
    AddFriend("inv", false);
    // An invitable friend may be asked without a timer; an id in neither list may not.
    EXPECT_TRUE(CanSendGameRequest("inv", "askenergy"));
    EXPECT_FALSE(CanSendGameRequest("stranger", "askenergy"));
    mate->StartRequestTimer(1);
    // The wait must be over by at least a second: with no energy it is one hour, so 3600 is
    // refused and 3601 passes. With 5 energy the four-hour cooldown holds, so 3601 is refused
    // again and 14401 is the first to pass.
    const struct {
        int64_t later;
        int energy;
        bool sendable;
    } cases[] = {
        {0, 0, false},    {3600, 0, false},  {3601, 0, true},
        {3601, 5, false}, {14400, 5, false}, {14401, 5, true},
    };
    for (const auto& c : cases) {
        Now() = 1700000000 + c.later;
        SettingsInstance.Money[ResourceKind::Energy] = c.energy;
        EXPECT_EQ(CanSendGameRequest("m", "askenergy"), c.sendable) << c.later << " " << c.energy;
    }
    Now() = 1700000000;
    // The clock is back at the moment of asking, yet the timer of type 1 blocks just asking, not
    // sending.
    EXPECT_TRUE(CanSendGameRequest("m", "sendenergy"));
}

TEST_F(PlayerTest, StartGameRequestTimersOnlyForInstalledFriends) {
    AddFriend("m", true);
    AddFriend("inv", false);
    StartGameRequestTimers({"inv", "nobody"}, 0);
    // With no installed friend among the ids nothing changes, so the file is not written either.
    EXPECT_TRUE(ReadPlayersText().empty());
    EXPECT_TRUE(FindInvitableFriend("inv")->GameRequestTimers.empty());
    StartGameRequestTimers({"m"}, 0);
    ASSERT_EQ(FindFriend("m")->GameRequestTimers.size(), 1u);
    Now() += 10;
    // Starting a type that already has a timer moves its time on and adds no second entry.
    FindFriend("m")->StartRequestTimer(0);
    ASSERT_EQ(FindFriend("m")->GameRequestTimers.size(), 1u);
    EXPECT_EQ(FindFriend("m")->GameRequestTimers[0].Time.seconds, 1700000010);
}

TEST_F(PlayerTest, InvitableFriendsAreShuffledAndCutToTen) {
    for (int i = 0; i < 25; ++i) AddFriend("p" + std::to_string(100 + i), false);
    std::vector<std::string> ids;
    GetInvitableFriends(ids);
    EXPECT_EQ(ids.size(), 10u);
    FreePlayers();
    for (int i = 0; i < 7; ++i) AddFriend("q" + std::to_string(i), false);
    // The ten ids from the first call are still in the vector; the call replaces them, or the
    // comparison with the seven friends would fail.
    GetInvitableFriends(ids);
    std::vector<std::string> sorted = ids;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, Ids(InvitableFriends));
    // Fewer than ten friends are returned in full, but still not in list order.
    EXPECT_NE(ids, Ids(InvitableFriends));
}

}  // namespace
