/*
 * Drives a level to its end through the game scene's own update and checks the dialog that
 * follows: rewards, star animation, buttons and the avatar's walk on the map. A test first sets
 * its level globals and hooks, because EndLevel runs the hand-over and the switch to the dialog at
 * once. RunMs then advances the animation and Click presses the buttons. The hooks record into
 * static logs, which outlive a test and so are cleared in SetUp.
 */
#include "game/dialogs/LevelEndScene.h"

#include "engine/platform/Frame.h"
#include "game/dialogs/SelectBoosterScene.h"
#include "game/level/GameScene.h"
#include "tests/game/dialogs/DialogTestSupport.h"

namespace {

constexpr int Gold = 1;
constexpr int Energy = 2;

// Cuts out the field's state-entry work, so that a test can put the field straight into an end
// state.
class QuietField : public Field {
public:
    void OnEnterState() override {}
};

struct EffectLog {
    static std::vector<int> stars;
    static int fireworks;
};
std::vector<int> EffectLog::stars;
int EffectLog::fireworks;

// A level played out to its end in the real game scene, which hands over to the level end.
class LevelEndTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        EffectLog::stars.clear();
        EffectLog::fireworks = 0;
        // The hooks capture nothing, so they record into statics. Set after the base SetUp, they
        // replace whatever it installed.
        DialogHookTable.showStarEffectInRect = [](int star, const RectF&) {
            EffectLog::stars.push_back(star);
        };
        DialogHookTable.showFireworksInRect = [](const RectF&) { ++EffectLog::fireworks; };
        Level& level = LevelInstance;
        // A won level with 2500 falls between silver and gold and earns two stars; 3100 passes
        // gold and earns three.
        level.CompleteScore = 1000;
        level.SilverScore = 2000;
        level.GoldScore = 3000;
        level.FullMoves = 10;
        level.MovesUsed = 10;
    }
    // Score and State must be in place before Update, which requests the level end scene. A failed
    // ASSERT returns only from this helper, not from the calling test.
    void EndLevel(FieldState end, int score) {
        LevelInstance.Score = score;
        CurrentField = new QuietField();
        CurrentField->State = end;
        CurrentScene = &GameSceneInstance;
        GameSceneInstance.Update();
        ASSERT_EQ(PendingScene, &scene);
        NextFrame();
        ASSERT_EQ(CurrentScene, &scene);
    }
    // Rounds up to whole frames: with a 16 ms frame, 300 ms takes 19 updates. FrameTimeMs must be
    // above 0, or the loop never ends.
    void RunMs(float ms) {
        for (float t = 0.0f; t < ms; t += FrameTimeMs) scene.Update();
    }

    LevelEndScene& scene = LevelEndSceneInstance;
};

TEST_F(LevelEndTest, TheResultIsSettledOnceAndOnlyShownHere) {
    EndLevel(FieldState::WonDone, 2500);
    // Two stars' gold, and the energy unit back for a new best.
    const std::vector<Spend> settled = {{Gold, 30}, {Energy, 1}};
    EXPECT_EQ(FakeWorld::added, settled);
    EXPECT_EQ(LevelEndStars(), 2);
    ASSERT_NE(scene.nextButton, nullptr);
    RunMs(8000.0f);
    // Replay and close are pressed in the same frame: the later request wins, and neither adds a
    // reward.
    Click(scene, scene.replayButton);
    EXPECT_EQ(PendingScene, &SelectBoosterSceneInstance);
    Click(scene, scene.closeButton);
    EXPECT_EQ(PendingScene, &map);
    NextFrame();
    EXPECT_EQ(CurrentScene, &map);
    EXPECT_EQ(FakeWorld::added, settled);
}

TEST_F(LevelEndTest, StarsAreAwardedOneByOneThenFireworks) {
    // The run times below add up to 300, 1300, 4000, 7000 and 11000 ms since the dialog opened.
    // Fireworks are counted at the last three: none, one and three.
    EndLevel(FieldState::WonDone, 3100);
    // Each earned star: its effect, filled 1000 ms later, the next 300 ms after that.
    RunMs(300.0f);
    EXPECT_EQ(EffectLog::stars, std::vector<int>{1});
    EXPECT_FALSE(scene.starShown[0]);
    RunMs(1000.0f);
    EXPECT_TRUE(scene.starShown[0]);
    EXPECT_FALSE(scene.starShown[1]);
    RunMs(2700.0f);
    EXPECT_EQ(EffectLog::stars, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(EffectLog::fireworks, 0);
    RunMs(3000.0f);
    EXPECT_TRUE(scene.starShown[2]);
    EXPECT_EQ(EffectLog::fireworks, 1);
    RunMs(4000.0f);
    EXPECT_EQ(EffectLog::fireworks, 3);
}

TEST_F(LevelEndTest, AFailedLevelHasNoNextNoStarsAndAnInterstitial) {
    static int interstitials;
    interstitials = 0;
    DialogHookTable.showInterstitial = [] { ++interstitials; };
    LevelInstance.MovesUsed = 10;
    EndLevel(FieldState::LostDone, 500);
    EXPECT_EQ(interstitials, 1);
    EXPECT_EQ(scene.nextButton, nullptr);
    ASSERT_NE(scene.replayButton, nullptr);
    EXPECT_EQ(scene.replayButton->centre.x, 1000.0f);
    EXPECT_EQ(scene.replayButton->centre.y, 1150.0f);
    EXPECT_EQ(LevelEndStars(), 0);
    RunMs(10000.0f);
    EXPECT_TRUE(EffectLog::stars.empty());
    EXPECT_EQ(EffectLog::fireworks, 0);
    // A played-out lost level still earns the no-star reward.
    EXPECT_EQ(FakeWorld::added, (std::vector<Spend>{{Gold, 10}}));
}

TEST_F(LevelEndTest, BackGoesToTheMap) {
    EndLevel(FieldState::LostDone, 0);
    EXPECT_TRUE(scene.OnBack());
    EXPECT_EQ(PendingScene, &map);
}

// The move holds two zero-based pack and level pairs, from and to. Keeping starts as a list tells
// a hook that was not called (empty) from one called with false.
struct MoveLog {
    static std::vector<int> move;
    static std::vector<bool> starts;
};
std::vector<int> MoveLog::move;
std::vector<bool> MoveLog::starts;

class NextLevelTest : public LevelEndTest {
protected:
    void SetUp() override {
        LevelEndTest::SetUp();
        MoveLog::move.clear();
        MoveLog::starts.clear();
        DialogHookTable.requestAvatarMove = [](int a, int b, int c, int d) { MoveLog::move = {a, b, c, d}; };
        DialogHookTable.setStartLevelAfterMove = [](bool start) { MoveLog::starts.push_back(start); };
    }
};

TEST_F(NextLevelTest, StepsInsideThePackAndWalksTheAvatarToTheFurthestLevel) {
    FakeWorld::levelNumber = 2;
    FakeWorld::lastOpen[0] = 0;
    FakeWorld::lastOpen[1] = 2;
    // Level 2 of pack 0 is {0, 1} counted from zero and the furthest open level is {0, 2}, which
    // gives the move {0, 1, 0, 2}. levelNumber counts from one and becomes 3.
    EndLevel(FieldState::WonDone, 1200);
    Click(scene, scene.nextButton);
    EXPECT_EQ(FakeWorld::packIndex, 0);
    EXPECT_EQ(FakeWorld::levelNumber, 3);
    EXPECT_EQ(MoveLog::move, (std::vector<int>{0, 1, 0, 2}));
    EXPECT_EQ(PendingScene, &map);
}

TEST_F(NextLevelTest, TheLastLevelOfAPackGoesOnToTheNextPack) {
    FakeWorld::levelNumber = 6;
    FakeWorld::lastOpen[0] = 1;
    FakeWorld::lastOpen[1] = 0;
    EndLevel(FieldState::WonDone, 1200);
    Click(scene, scene.nextButton);
    EXPECT_EQ(FakeWorld::packIndex, 1);
    EXPECT_EQ(FakeWorld::levelNumber, 1);
    EXPECT_EQ(FakeWorld::nextPack, -1);
    EXPECT_EQ(MoveLog::move, (std::vector<int>{0, 5, 1, 0}));
    EXPECT_TRUE(MoveLog::starts.empty());
}

// With no pack after this one, pack and level stay put and the start flag is explicitly set to
// false, while the map still opens.
TEST_F(NextLevelTest, TheVeryLastLevelStaysAndStartsNothing) {
    FakeWorld::packIndex = 1;
    FakeWorld::levelNumber = 6;
    FakeWorld::lastOpen[0] = 1;
    FakeWorld::lastOpen[1] = 5;
    EndLevel(FieldState::WonDone, 1200);
    Click(scene, scene.nextButton);
    EXPECT_EQ(FakeWorld::packIndex, 1);
    EXPECT_EQ(FakeWorld::levelNumber, 6);
    EXPECT_EQ(MoveLog::starts, std::vector<bool>{false});
    EXPECT_EQ(PendingScene, &map);
}

}  // namespace
