/*
 * Checks what an OutscoreScene works out on Resume, namely the ranking, the friends passed, the
 * push and the statistics, and then how its countdowns run in Update. The result depends on
 * globals: the current pack and level choose the score records, LevelInstance.Score is the score
 * just reached, and the player hooks say who counts as a friend. These have to be in place before
 * Resume, which reads them; the countdown tests skip Resume and set moveCountdown by hand.
 */
#include "game/social/OutscoreScene.h"

#include <cctype>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/SoundManager.h"
#include "engine/platform/Frame.h"
#include "engine/services/Services.h"
#include "engine/ui/GameHooks.h"
#include "game/field/Level.h"
#include "game/progress/LevelPack.h"
#include "game/progress/Scores.h"
#include "tests/engine/audio/FakeSoundHost.h"
#include "tests/game/social/FakeServices.h"
#include "tests/game/social/SocialFixture.h"

namespace {

class OutscoreSceneTest : public SocialTest {
protected:
    void SetUp() override {
        SocialTest::SetUp();
        auto pack = std::make_unique<LevelPack>();
        // Pack level01 with level number 3 makes the level file level0103.lvl, the name under
        // which FriendScore stores its records.
        pack->Name = "level01";
        pack->LevelsNum = 6;
        LevelPacks.push_back(std::move(pack));
        CurrentPackIndex = 0;
        CurrentLevelNumber = 3;
        GameHookTable.currentPackIndex = &CurrentPackIndex;
        GameHookTable.currentLevelNumber = &CurrentLevelNumber;
        Scores::Records.clear();
        ScorePlayerHooks.userId = UserId;
        ScorePlayerHooks.isInstalledFriend = [](const std::string& id) { return FindFriend(id) != nullptr; };
        LoadPlayers();
        ActiveSocialService = &service;
    }
    void TearDown() override {
        ActiveSocialService = nullptr;
        // The hooks, the records and the level score are globals, so each goes back to its empty
        // state for the next test.
        ScorePlayerHooks = ScorePlayers();
        Scores::Records.clear();
        DestroyLevelPacks();
        CurrentPackIndex = -1;
        GameHookTable = GameHooks();
        LevelInstance.Score = 0;
        SocialTest::TearDown();
    }
    void FriendScore(const std::string& id, int score) {
        AddFriend(id, true);
        Scores::Raise(id, "level0103.lvl", score);
    }
    std::vector<std::string> RankingIds() const {
        std::vector<std::string> ids;
        for (const auto& pair : scene.ranking) ids.push_back(pair.first);
        return ids;
    }

    FakeSocialService service;
    OutscoreScene scene;
};

// The level score of 4000 lies above a with 1000 and b with 3000 but below c with 5000, so two
// friends are passed. The user enters at the end of the ranking, at index 3, and the walk starts
// there.
TEST_F(OutscoreSceneTest, FriendsBelowTheLevelScoreArePassed) {
    FriendScore("a", 1000);
    FriendScore("b", 3000);
    FriendScore("c", 5000);
    Scores::Raise(UserId(), "level0103.lvl", 200);
    Gameplay.RemotePushCooldown = 1.0f;
    SetString("notification_outscore", u"%s passed on %i");
    UserPlayer->FirstName = u"Kim";
    LevelInstance.Score = 4000;
    scene.Resume();
    EXPECT_EQ(RankingIds(), (std::vector<std::string>{"c", "b", "a", "OfflinePlayerId"}));
    // The user's entry carries 0, neither the stored 200 nor the 4000 just reached.
    EXPECT_EQ(scene.ranking.back().second, 0);
    EXPECT_EQ(scene.walkIndex, 3);
    EXPECT_EQ(scene.passedCount, 2);
    EXPECT_EQ(scene.friendPaths.size(), 2u);
    ASSERT_EQ(service.calls.size(), 1u);
    EXPECT_NE(service.calls[0].find("&friends=2"), std::string::npos);
    EXPECT_TRUE(HasRemotePushTimer("a") && HasRemotePushTimer("b") && !HasRemotePushTimer("c"));
    // The 3 is the level number; the count of friends passed is 2.
    EXPECT_EQ(scene.pushText, "Kim passed on 3");
    EXPECT_EQ(StatisticsInstance.OutscoredFriends, 2);
    EXPECT_NE(FileSystemInstance.Find("statistics.txt"), nullptr);
    EXPECT_EQ(scene.moveCountdown, OutscoreScene::MoveMs);
}

TEST_F(OutscoreSceneTest, WithNoFriendOnTheLevelOnlyTheUserStands) {
    LevelInstance.Score = 4000;
    scene.Resume();
    EXPECT_EQ(RankingIds(), std::vector<std::string>{"OfflinePlayerId"});
    EXPECT_EQ(scene.passedCount, 0);
    // The call to the service is made even when nobody was passed, with a count of 0, whereas no
    // push text or timer comes of it.
    ASSERT_EQ(service.calls.size(), 1u);
    EXPECT_NE(service.calls[0].find("&friends=0"), std::string::npos);
    EXPECT_TRUE(scene.pushText.empty());
    EXPECT_TRUE(RemotePushTimers.empty());
}

TEST_F(OutscoreSceneTest, FriendsStillCoolingDownAreNotPushedAgain) {
    FriendScore("a", 100);
    LevelInstance.Score = 4000;
    scene.Resume();
    EXPECT_FALSE(scene.pushText.empty());
    // The first Resume started a's push timer, so the second has nobody to push to. The statistics
    // still count the friend both times, which makes 2.
    scene.Resume();
    EXPECT_TRUE(scene.pushText.empty());
    EXPECT_EQ(StatisticsInstance.OutscoredFriends, 2);
}

// The shine when the move ends, the first fireworks a second later, then one every two seconds,
// their four sounds in turn; each sound file holds its own name in capitals.
TEST_F(OutscoreSceneTest, CountdownsPlayTheShineThenFireworksInTurn) {
    const std::vector<std::string> sounds = {"scene_outscore_shine.ogg", "fireworks1.ogg", "fireworks2.ogg",
                                             "fireworks3.ogg", "fireworks4.ogg"};
    for (const std::string& name : sounds) {
        std::string content = name;
        for (char& c : content) c = char(toupper(c));
        data.Write(name, content);
    }
    Rescan();
    InitSoundManager();
    auto fake = std::make_unique<FakeSoundHost>();
    // Ownership of the host moves to the sound manager below, so a plain pointer is kept to read
    // what was played.
    FakeSoundHost* host = fake.get();
    InstallSoundHost(std::move(fake));
    for (const std::string& name : sounds) LoadSound(name);

    scene.moveCountdown = 40.0f;
    FrameTimeMs = 16.0f;
    std::vector<std::pair<int, std::string>> heard;
    for (int frame = 1; frame <= 600; ++frame) {
        scene.Update();
        UpdateSounds(FrameTimeMs);
        // Notes the frame in which the list of played sounds grew, so the frame numbers below can
        // be compared exactly.
        if (host->played.size() > heard.size()) heard.emplace_back(frame, host->played.back());
        if (frame == 3) {
            EXPECT_LT(scene.moveCountdown, 0.0f);
            EXPECT_EQ(scene.effectCountdown, 1000.0f);
        }
    }
    // 40 ms of move: the third frame; 1000 ms: 63 frames more; 2000 ms: 126 frames each.
    const std::vector<std::pair<int, std::string>> expected = {
        {3, "SCENE_OUTSCORE_SHINE.OGG"}, {66, "FIREWORKS1.OGG"},  {192, "FIREWORKS2.OGG"},
        {318, "FIREWORKS3.OGG"},         {444, "FIREWORKS4.OGG"}, {570, "FIREWORKS1.OGG"}};
    EXPECT_EQ(heard, expected);
    EXPECT_EQ(scene.fireworksCount, 5);
    ShutdownSoundManager();
}

// After the move the countdown goes on falling, so the mount turns by 0.01 degree per ms.
TEST_F(OutscoreSceneTest, TheMountTurnsAfterTheMove) {
    const struct {
        float start;
        int frames;
        float after;
    } cases[] = {{10.0f, 1, -6.0f}, {10.0f, 11, -166.0f}, {-100.0f, 10, -260.0f}, {-35990.0f, 1, -6.0f}};
    FrameTimeMs = 16.0f;
    for (const auto& c : cases) {
        scene.moveCountdown = c.start;
        for (int i = 0; i < c.frames; ++i) scene.Update();
        EXPECT_FLOAT_EQ(scene.moveCountdown, c.after) << c.start << " " << c.frames;
    }
}

// A login during the scene merges the offline record into the user and frees it: the ranking
// holds ids, so drawing finds no record where a pointer would have been freed.
TEST_F(OutscoreSceneTest, TheRankingSurvivesALoginMerge) {
    FriendScore("a", 1000);
    LevelInstance.Score = 4000;
    scene.Resume();
    GUIControl mount;
    mount.Name = "avatar_mount";
    mount.rect = RectF(0, 0, 100, 100);
    scene.layout.controls.push_back(mount);
    ASSERT_EQ(RankingIds(), (std::vector<std::string>{"a", "OfflinePlayerId"}));
    ParseUserJson(R"({"id": "5005", "first_name": "Kim"})");
    ASSERT_EQ(FindFriend(OfflinePlayerId), nullptr);
    // One positive and one negative countdown, so the overlay is drawn both during the move and
    // while the mount turns.
    for (float countdown : {1200.0f, -50.0f}) {
        scene.moveCountdown = countdown;
        scene.DrawOverlay();
    }
    EXPECT_EQ(RankingIds(), (std::vector<std::string>{"a", "OfflinePlayerId"}));
}

}  // namespace
