/*
 * Installs the social hooks into the global tables used by levels, the map, dialogs, loading and
 * scores, then calls them through those tables and checks the effect on the social side. The
 * energy hook is chained onto the one already there, so the order matters: the test's own hook
 * goes in before the install. Since the tables outlive a test, the fixture resets them afterwards.
 */
#include "game/social/SocialHooks.h"

#include "engine/services/Services.h"
#include "engine/ui/GameHooks.h"
#include "game/dialogs/DialogHooks.h"
#include "game/level/GameSceneHooks.h"
#include "game/progress/LoadingSteps.h"
#include "game/progress/MapScene.h"
#include "game/progress/Scores.h"
#include "game/social/GameAdHost.h"
#include "game/social/GameFacebook.h"
#include "tests/game/social/FakeServices.h"
#include "tests/game/social/SocialFixture.h"

namespace {

// Outside the test, so that the hook lambda can count without a capture.
int ProgressSteps = 0;

class SocialHooksTest : public SocialTest {
protected:
    void TearDown() override {
        // The service is a local of the test, so the global pointer must not outlive it.
        ActiveNotificationService = nullptr;
        GameHookTable = GameHooks();
        GameSceneHookTable = GameSceneHooks();
        MapSceneHookTable = MapSceneHooks();
        DialogHookTable = DialogHooks();
        LoadingHookTable = LoadingHooks();
        ScorePlayerHooks = ScorePlayers();
        SetSettingsAdEntries(nullptr);
        SocialTest::TearDown();
    }
};

TEST_F(SocialHooksTest, InstallConnectsTheSocialSide) {
    ProgressSteps = 0;
    GameSceneHookTable.takeLevelStartEnergy = [] { ++ProgressSteps; };
    InstallSocialHooks();
    // A second install must not chain the energy hook again: one call below still gives one step
    // and one notification.
    InstallSocialHooks();
    EXPECT_EQ(&GetSettingsAdEntries(), static_cast<SettingsAdEntries*>(&GameAdHostInstance));
    EXPECT_EQ(LoadingHookTable.facebook, &GameFacebookInstance);
    EXPECT_EQ(LoadingHookTable.loadPlayers, &LoadPlayers);
    ASSERT_NE(DialogHookTable.outscoreScene, nullptr);

    FakeNotificationService service;
    ActiveNotificationService = &service;
    SettingsInstance.Money[ResourceKind::Energy] = 1;
    GameSceneHookTable.takeLevelStartEnergy();
    EXPECT_EQ(ProgressSteps, 1);
    ASSERT_EQ(service.scheduled.size(), 1u);
    EXPECT_EQ(service.scheduled[0].key, "energyfull");

    LoadPlayers();
    AddFriend("f", true);
    EXPECT_EQ(ScorePlayerHooks.userId(), "OfflinePlayerId");
    EXPECT_TRUE(ScorePlayerHooks.isInstalledFriend("f"));
    EXPECT_FALSE(ScorePlayerHooks.isInstalledFriend("g"));
    EXPECT_TRUE(DialogHookTable.requestDue("f", 0, 3600));
    EXPECT_FALSE(DialogHookTable.requestDue("g", 0, 3600));
    std::vector<MapPlayer> players;
    MapSceneHookTable.installedPlayers(players);
    // The two are the offline user, who comes from LoadPlayers, and the friend f.
    EXPECT_EQ(players.size(), 2u);

    const int countdown = GameAdHostInstance.InterstitialCooldownLevels;
    GameSceneHookTable.lowerInterstitialCooldown();
    EXPECT_EQ(GameAdHostInstance.InterstitialCooldownLevels, countdown - 1);
    // The fixture does not reset the ad host, so the lowered countdown is put back by hand.
    GameAdHostInstance.InterstitialCooldownLevels = countdown;
}

}  // namespace
