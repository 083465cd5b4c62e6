/*
 * Runs the achievement scene by frames and pointer input: rewards claimed by a timer or by a row's
 * button, scrolling by arrows, track and thumb, and the way out to the next scene. SetUp supplies
 * the layout as rectangles in code; chain states, claim mode and row height are set before
 * StartScene, which opens the list with them. The scene, the registry and the settings are global,
 * so the fixture resets the flags and money the tests depend on. Payments are checked in memory
 * and, for the timed claims, in the saved settings too.
 */
#include "game/dialogs/AchievementScene.h"

#include "engine/core/TileSize.h"
#include "engine/ui/Button.h"
#include "game/dialogs/AchievementControl.h"
#include "game/dialogs/ComicsScene.h"
#include "game/dialogs/LevelEndScene.h"
#include "tests/game/dialogs/MenuTestSupport.h"

namespace {

// The registry owns the result. The same index is used for States and for the registry's Rewards,
// so both speak of one achievement.
AchievementChainLength* Chains() {
    for (auto& achievement : AchievementRegistryInstance.Achievements)
        if (auto* chains = dynamic_cast<AchievementChainLength*>(achievement.get())) return chains;
    return nullptr;
}

class AchievementSceneTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        // The scroll arrows move by half a tile, here 40.
        TileSize = 80.0f;
        // The list shows 600 in height with rows of 100, and the scroll line runs from 400 to
        // 1000, also 600. A pointer move of 60 along the line is thus a tenth of the scroll range.
        SetLayout(AchievementSceneInstance, {{"common_mount", RectF(524, 268, 1524, 1268)},
                                             {"rect_header", RectF(700, 280, 1300, 380)},
                                             {"rect_completed", RectF(600, 380, 1000, 400)},
                                             {"rect_clip", RectF(600, 400, 1400, 1000)},
                                             {"rect_mount_ach", RectF(600, 400, 1400, 500)},
                                             {"mount_ach", RectF(600, 400, 1400, 500)},
                                             {"rect_reward", RectF(1200, 420, 1380, 480)},
                                             {"rect_claim", RectF(1000, 420, 1100, 480)},
                                             {"button_claim", RectF(1100, 420, 1180, 480)},
                                             {"button_claim_hl", RectF(1100, 420, 1180, 480)},
                                             {"pb", RectF(620, 460, 1000, 490)},
                                             {"scroll_line", RectF(1450, 400, 1470, 1000)},
                                             {"scroll", RectF(1440, 400, 1480, 440)},
                                             {"scroll_hl", RectF(1440, 960, 1480, 1000)},
                                             {"scroll_arrow_up_hl", RectF(1440, 340, 1480, 390)},
                                             {"scroll_arrow_down_hl", RectF(1440, 1010, 1480, 1060)},
                                             {"common_button_close", RectF(1400, 280, 1500, 380)},
                                             {"common_button_close_hl", RectF(1400, 280, 1500, 380)}});
        SettingsInstance.Money[ResourceKind::Gold] = 0;
        AchievementSceneInstance.AutoClaim = true;
        AchievementSceneInstance.AfterLevel = false;
    }
    void TearDown() override {
        DestroyComics();
        AchievementSceneInstance.AutoClaim = true;
        MenuTest::TearDown();
    }

    // Rewards of 10, 20 and 30 make the running total tell which ones were paid: 10, then 30, then
    // 60.
    void ThreePending() {
        for (int i = 0; i < 3; ++i) {
            Chains()->States[i] = AchievementState::Pending;
            AchievementRegistryInstance.Rewards[i].Gold = 10 * (i + 1);
        }
    }
    AchievementScene& Scene() { return AchievementSceneInstance; }
    AchievementControl& List() { return *Scene().control; }
    // Lowest scroll offset for the clip height of 600 and rows of 100; it does not hold for a test
    // that changes the row height.
    float Bottom() { return 600.0f - 100.0f * List().Items.size(); }
};

// Effects at 350, 1050 and 1750 ms, claims at 700, 1400 and 2100 ms (each a frame later, when
// the countdown has passed the mark).
TEST_F(AchievementSceneTest, RewardsAreClaimedOneEvery700Ms) {
    ThreePending();
    StartScene(Scene());
    // Opening files the reached ids as claims waiting.
    EXPECT_EQ(SettingsInstance.JustAchievedAchievements.size(), 3u);
    // Frames add up at 10 ms each. After 35 the time is 350 and the mark is not yet passed; one
    // more starts the first effect. At 700 ms nothing is paid, at 710 the first 10 arrives. The
    // last entry runs 3 seconds more to show that nothing is claimed twice.
    const struct {
        int frames;
        int gold;
        int step;
    } timeline[] = {{35, 0, 0},  {1, 0, 1},   {34, 0, 1},  {1, 10, 1},  {36, 10, 2},
                    {35, 30, 2}, {36, 30, 3}, {35, 60, 3}, {300, 60, 3}};
    for (const auto& t : timeline) {
        Frames(Scene(), t.frames, 10.0f);
        EXPECT_EQ(GetMoney(ResourceKind::Gold), t.gold) << t.frames;
        // ClaimStep counts effects started, so it runs half a cycle ahead of the gold.
        EXPECT_EQ(Scene().ClaimStep, t.step) << t.frames;
    }
    EXPECT_TRUE(SettingsInstance.JustAchievedAchievements.empty());
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(List().Items[i].RewardPending);
    EXPECT_EQ(ReadSavedSettings().Money[ResourceKind::Gold], 60);
}

// A list closed before its cycle claimed every row leaves the ids waiting, their states re-initialised
// to Done: the next opening claims them all the same.
TEST_F(AchievementSceneTest, RewardsLeftWaitingByAnEarlyCloseAreClaimedAtTheNextOpening) {
    ThreePending();
    StartScene(Scene());
    // 750 ms lies past the first claim at 700 and before the second effect at 1050, so exactly one
    // reward is paid.
    Frames(Scene(), 75, 10.0f);
    ASSERT_EQ(GetMoney(ResourceKind::Gold), 10);
    // OnBack just requests the change of scene; PerformPendingSwitch carries it out.
    Scene().OnBack();
    PerformPendingSwitch();
    ASSERT_NE(CurrentScene, &Scene());
    // The chain states no longer tell that anything is owed. The waiting list alone still holds
    // ids 1 and 2.
    EXPECT_FALSE(HasPendingAchievement());
    EXPECT_EQ(SettingsInstance.JustAchievedAchievements, (std::vector<int>{1, 2}));
    StartScene(Scene());
    // Three seconds cover the two remaining cycles: 10 + 20 + 30 = 60, with the first reward not
    // paid again.
    Frames(Scene(), 300, 10.0f);
    EXPECT_EQ(GetMoney(ResourceKind::Gold), 60);
    EXPECT_TRUE(SettingsInstance.JustAchievedAchievements.empty());
    EXPECT_EQ(ReadSavedSettings().Money[ResourceKind::Gold], 60);
}

TEST_F(AchievementSceneTest, NothingIsClaimedWithoutAPendingReward) {
    // A reward amount without a pending state must not set off the timer.
    AchievementRegistryInstance.Rewards[0].Gold = 10;
    StartScene(Scene());
    Frames(Scene(), 300, 10.0f);
    EXPECT_EQ(GetMoney(ResourceKind::Gold), 0);
    EXPECT_EQ(Scene().ClaimStep, 0);
}

TEST_F(AchievementSceneTest, ManualModeClaimsByTheRowsButton) {
    ThreePending();
    Scene().AutoClaim = false;
    StartScene(Scene());
    // One frame has to pass before the row's button is placed and shown.
    Frames(Scene(), 1, 10.0f);
    Button* claim = List().Items[0].ClaimButton.get();
    ASSERT_TRUE(claim->visible);
    Press(Scene(), claim->centre.x, claim->centre.y);
    Release(Scene(), claim->centre.x, claim->centre.y);
    EXPECT_EQ(GetMoney(ResourceKind::Gold), 10);
    Frames(Scene(), 1, 10.0f);
    // The scene takes up the claim on the next frame: it counts the step and resets the selection
    // to -1.
    EXPECT_EQ(Scene().ClaimStep, 1);
    EXPECT_EQ(List().SelectedIndex, -1);
    EXPECT_FALSE(claim->visible);
    // A claim does not rebuild the rows, so the pointer is still valid. The button is hidden now,
    // and a press at its old place pays nothing.
    Press(Scene(), claim->centre.x, claim->centre.y);
    Release(Scene(), claim->centre.x, claim->centre.y);
    EXPECT_EQ(GetMoney(ResourceKind::Gold), 10);
}

TEST_F(AchievementSceneTest, ScrollArrowsAndTrackMoveTheList) {
    StartScene(Scene());
    // Down arrow: half a tile.
    Press(Scene(), 1460, 1030);
    Release(Scene(), 1460, 1030);
    EXPECT_FLOAT_EQ(List().ScrollOffset, -40.0f);
    Press(Scene(), 1460, 360);
    Release(Scene(), 1460, 360);
    EXPECT_FLOAT_EQ(List().ScrollOffset, 0.0f);
    // The up arrow does nothing at the top.
    Press(Scene(), 1460, 360);
    EXPECT_FLOAT_EQ(List().ScrollOffset, 0.0f);
    Release(Scene(), 1460, 360);
    // A press on the track jumps to its fraction.
    Press(Scene(), 1460, 1000);
    Release(Scene(), 1460, 1000);
    EXPECT_FLOAT_EQ(List().ScrollOffset, Bottom());
    EXPECT_FLOAT_EQ(List().ScrollFraction, 1.0f);
    // (700 - 400) / 600 = 0.5.
    Press(Scene(), 1460, 700);
    Release(Scene(), 1460, 700);
    EXPECT_FLOAT_EQ(List().ScrollFraction, 0.5f);
}

TEST_F(AchievementSceneTest, ThumbDragFollowsThePointer) {
    StartScene(Scene());
    // The press on the track brings the thumb to the middle, under the pointer, so that the next
    // press grabs it instead of jumping.
    Press(Scene(), 1460, 700);
    Release(Scene(), 1460, 700);
    RectF thumb = Scene().GetScrollThumbRect();
    EXPECT_FLOAT_EQ(thumb.GetCenter().y, 700.0f);
    Press(Scene(), 1460, 700);
    EXPECT_TRUE(Scene().ThumbDrag);
    // 60 of the 600 long line add 0.1 to the fraction of 0.5.
    Scene().OnMouseMove(1460, 760);
    EXPECT_NEAR(List().ScrollFraction, 0.6f, 1e-5f);
    // Far past the end of the line the fraction stops at 1, and the drag lasts until the release.
    Scene().OnMouseMove(1460, 2000);
    EXPECT_FLOAT_EQ(List().ScrollFraction, 1.0f);
    Release(Scene(), 1460, 2000);
    EXPECT_FALSE(Scene().ThumbDrag);
}

TEST_F(AchievementSceneTest, ShortListIgnoresTheScrollBar) {
    GUIControl* row = Scene().FindControl("rect_mount_ach");
    // Must be changed before StartScene, which takes the row height from this control. At 5 high
    // the rows fit and there is nothing to scroll.
    row->rect = RectF(600, 400, 1400, 405);
    StartScene(Scene());
    Press(Scene(), 1460, 1030);
    Release(Scene(), 1460, 1030);
    Press(Scene(), 1460, 1000);
    Release(Scene(), 1460, 1000);
    EXPECT_FLOAT_EQ(List().ScrollOffset, 0.0f);
    EXPECT_FLOAT_EQ(List().ScrollFraction, 0.0f);
    // No result is checked: drawing just has to get through when the scroll range is empty.
    Scene().DrawOverlay();
}

TEST_F(AchievementSceneTest, BackLeadsToTheMapOrOnFromTheLevel) {
    UseFirstPack(1);
    // The comic belongs to the level being left and is shown after a win. A lost level therefore
    // goes on to the level end scene, and without AfterLevel the map comes next even after a win.
    LoadComicsText(
        "<Sequence>\n{\nName = w\nPages = w.png\n}\n"
        "<Comics>\n{\nLevel = level0101.lvl\nSequence = w\nCondition = 1\n}\n");
    CurrentField = new Field();
    const struct {
        bool afterLevel;
        FieldState state;
        BaseScene* next;
    } cases[] = {{false, FieldState::WonDone, &map},
                 {true, FieldState::WonDone, &ComicsSceneInstance},
                 {true, FieldState::LostDone, &LevelEndSceneInstance}};
    for (const auto& c : cases) {
        StartScene(Scene());
        // Cleared so that the scene found below can have been requested by the click alone.
        PendingScene = nullptr;
        Scene().AfterLevel = c.afterLevel;
        CurrentField->State = c.state;
        Click(Scene(), Scene().closeButton);
        EXPECT_EQ(PendingScene, c.next) << c.afterLevel;
        // Leaving the scene resets AfterLevel, which is why the loop sets it again after
        // StartScene.
        Scene().Release(false);
        EXPECT_FALSE(Scene().AfterLevel);
    }
    // Both globals still point at scenes of this test and are cleared before the fixture is torn
    // down.
    PendingScene = nullptr;
    CurrentScene = nullptr;
}

}  // namespace
