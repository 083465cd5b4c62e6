/*
 * Builds the achievement list from the global registry and settings, then scrolls it and claims
 * rewards from it. Setup creates and orders the rows, so chain states and waiting ids have to be
 * in place before it runs; its argument is true for automatic claiming and false for claiming by
 * button. Update then places the rows and their buttons from the scroll offset and moves a fling
 * on. ClaimItem pays the reward, takes the id off the settings' waiting list and saves.
 */
#include "game/dialogs/AchievementControl.h"

#include <fstream>
#include <iterator>

#include "engine/core/DescFile.h"
#include "engine/core/FileSystem.h"
#include "engine/core/StringUtils.h"
#include "engine/platform/Frame.h"
#include "engine/ui/Button.h"
#include "game/progress/Analytics.h"
#include "tests/game/dialogs/MenuTestSupport.h"

namespace {

// Finds the chain achievement by its type; the registry keeps ownership, and null means it holds
// none. The tests rely on States[i] belonging to the achievement with id i.
AchievementChainLength* Chains() {
    for (auto& achievement : AchievementRegistryInstance.Achievements)
        if (auto* chains = dynamic_cast<AchievementChainLength*>(achievement.get())) return chains;
    return nullptr;
}

class AchievementControlTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        // The visible area is 600 high and a row 100, so six rows fit.
        list.ListRect = RectF(600, 400, 1400, 1000);
        list.ItemRect = RectF(600, 400, 1400, 500);
        AchievementClaimTemplate claim;
        // This rectangle is relative to its row: the centre x of 750 ends up at 600 + 750 = 1350
        // on the screen.
        claim.rect = RectF(700, 20, 800, 80);
        SetAchievementClaimTemplate(claim);
        FrameTimeMs = 16.0f;
    }

    std::vector<int> Ids() const {
        std::vector<int> ids;
        for (const AchievementListItem& item : list.Items) ids.push_back(item.Descriptor.Id);
        return ids;
    }

    // The lowest scroll offset, which brings the last row to the bottom edge. Offsets run from 0
    // down to it: twelve rows would give 600 - 1200 = -600.
    float Bottom() const { return list.ListRect.GetHeight() - list.ItemRect.GetHeight() * list.Items.size(); }

    AchievementControl list;
};

TEST_F(AchievementControlTest, RowsFollowTheRegistryWithoutAPendingReward) {
    ASSERT_NE(Chains(), nullptr);
    // A claimed row by itself does not reorder the list; that takes a claimable one.
    Chains()->States[1] = AchievementState::Done;
    list.Setup(true);
    std::vector<AchievementDescriptor> all;
    DescribeAllAchievements(all);
    ASSERT_EQ(list.Items.size(), all.size());
    for (size_t i = 0; i < all.size(); ++i) EXPECT_EQ(list.Items[i].Descriptor.Id, all[i].Id);
    // The flag is true here although nothing can be claimed yet. ClaimItem clears it for the row
    // it pays.
    EXPECT_TRUE(list.Items[0].RewardPending);
}

TEST_F(AchievementControlTest, PendingRewardPutsClaimableThenClaimedThenOpenRows) {
    Chains()->States[0] = AchievementState::Done;
    Chains()->States[2] = AchievementState::Pending;
    // Waiting in the settings' list counts as claimable too.
    SettingsInstance.JustAchievedAchievements = {12};
    list.Setup(true);
    std::vector<int> ids = Ids();
    ASSERT_GE(ids.size(), 6u);
    // Ids 2 and 12 are claimable, 0 is already claimed, and the open ones follow from 1. Inside a
    // group the registry order is kept.
    EXPECT_EQ(ids[0], 2);
    EXPECT_EQ(ids[1], 12);
    EXPECT_EQ(ids[2], 0);
    EXPECT_EQ(ids[3], 1);
    EXPECT_EQ(ids[4], 3);
}

TEST_F(AchievementControlTest, HeaderCountsCompletedRows) {
    list.Setup(true);
    std::u16string tail = u" 0/" + StringToWide(std::to_string(list.Items.size()));
    // The title before the count is not compared; the size check keeps the subtraction below from
    // wrapping around.
    ASSERT_GE(list.HeaderText.size(), tail.size());
    EXPECT_EQ(list.HeaderText.substr(list.HeaderText.size() - tail.size()), tail);
}

TEST_F(AchievementControlTest, DragScrollsWithinBothEnds) {
    list.Setup(true);
    list.OnMouseDown(700, 900);
    // The list follows the pointer: 200 up gives an offset of -200, which needs at least eight
    // rows to stay clear of the clamp.
    list.OnMouseMove(700, 700);
    EXPECT_FLOAT_EQ(list.ScrollOffset, -200.0f);
    EXPECT_FLOAT_EQ(list.ScrollFraction, -200.0f / Bottom());
    list.OnMouseMove(700, 900);
    // 90 below the starting point would give an offset of +90; the top end holds it at 0.
    list.OnMouseMove(700, 990);
    EXPECT_FLOAT_EQ(list.ScrollOffset, 0.0f);
    list.ScrollOffset = -100000.0f;
    list.ClampScroll();
    EXPECT_FLOAT_EQ(list.ScrollOffset, Bottom());
    EXPECT_FLOAT_EQ(list.ScrollFraction, 1.0f);
    // Rows get their positions from the offset in Update, so the clamp alone would not move them.
    list.Update();
    EXPECT_FLOAT_EQ(list.Items.back().Position.y + 100.0f, 1000.0f);
}

TEST_F(AchievementControlTest, ShortListCannotScroll) {
    // Rows 5 high fit into the 600 with room to spare. The bottom offset is then positive, and
    // both offset and fraction must stay at 0.
    list.ItemRect = RectF(600, 400, 1400, 405);
    list.Setup(true);
    list.OnMouseDown(700, 900);
    list.OnMouseMove(700, 500);
    EXPECT_FLOAT_EQ(list.ScrollOffset, 0.0f);
    EXPECT_FLOAT_EQ(list.ScrollFraction, 0.0f);
}

TEST_F(AchievementControlTest, FlingKeepsMovingWithAVelocityShrinkingByTen) {
    list.Setup(true);
    list.OnMouseDown(700, 900);
    // This first update under the press records the pointer at 900, giving the next one a position
    // to measure from.
    list.Update();
    list.OnMouseMove(700, 800);
    list.Update();
    // -100 in 16 ms times 25 is -156.25.
    float velocity = (800.0f - 900.0f) / 16.0f * 25.0f;
    EXPECT_FLOAT_EQ(list.Inertia.velocity, velocity);
    list.OnMouseUp(700, 800);
    float expected = list.ScrollOffset;
    for (int frame = 0; frame < 20; ++frame) {
        list.Update();
        // The speed shrinks before it is added to the offset, so the first free frame moves by
        // -146.25. Rest comes at the sixteenth frame, within the twenty.
        velocity = std::min(0.0f, velocity + 10.0f);
        expected = std::max(Bottom(), expected + velocity);
        EXPECT_FLOAT_EQ(list.ScrollOffset, expected) << frame;
    }
    EXPECT_FLOAT_EQ(list.Inertia.velocity, 0.0f);
}

// Reads "settings.txt" from the disk when the gold of a reward is reported, which comes right
// after the reward's save: what a restart at that moment would find.
class SaveAtRewardReport : public AnalyticsSink {
public:
    explicit SaveAtRewardReport(std::string path) : path(std::move(path)) {}
    void Init() override {}
    void ListEvent(int, const std::vector<int32_t>&) override {}
    void TextEvent(int, const std::string&, const std::string&) override {}
    void Event(int type, int32_t, int32_t) override {
        if (type != 37) return;
        std::ifstream file(path, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        std::string text;
        BytesToText(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), text, true);
        DescFile doc(text);
        // Emptied first, so that a key absent from the file cannot leave values of an earlier
        // report.
        waiting.clear();
        money.clear();
        doc.GetIntList("JustAchievedAchievements", waiting);
        doc.GetIntList("Money", money);
        ++reports;
    }
    std::string path;
    std::vector<int> waiting;
    std::vector<int> money;
    int reports = 0;
};

TEST_F(AchievementControlTest, TheRewardsSaveNoLongerListsTheClaimedId) {
    Chains()->States[2] = AchievementState::Pending;
    AchievementRegistryInstance.Rewards[2].Gold = 25;
    SettingsInstance.Money[ResourceKind::Gold] = 0;
    // A damaged list may hold the id twice.
    SettingsInstance.JustAchievedAchievements = {2, 12, 2};
    list.Setup(true);
    ASSERT_EQ(list.Items[0].Descriptor.Id, 2);
    SaveAtRewardReport sink(dir.File("save/settings.txt"));
    AnalyticsSinks.push_back(&sink);
    list.ClaimItem(0);
    // The global list holds a plain pointer to the local sink. It is removed before the ASSERTs,
    // which return from the test on failure.
    AnalyticsSinks.pop_back();
    ASSERT_EQ(sink.reports, 1);
    // Both copies of id 2 are gone from the file by the time the 25 gold is in it, so a restart at
    // this point would not pay again; id 12 keeps waiting.
    EXPECT_EQ(sink.waiting, std::vector<int>{12});
    ASSERT_GE(sink.money.size(), 2u);
    EXPECT_EQ(sink.money[ResourceKind::Gold], 25);
    EXPECT_EQ(SettingsInstance.JustAchievedAchievements, std::vector<int>{12});
}

TEST_F(AchievementControlTest, ClaimPaysOnceAndMarksTheRow) {
    Chains()->States[2] = AchievementState::Pending;
    AchievementRegistryInstance.Rewards[2].Gold = 25;
    SettingsInstance.Money[ResourceKind::Gold] = 0;
    SettingsInstance.JustAchievedAchievements = {2};
    list.Setup(true);
    ASSERT_EQ(list.Items[0].Descriptor.Id, 2);
    list.ClaimItem(0);
    EXPECT_EQ(GetMoney(ResourceKind::Gold), 25);
    EXPECT_EQ(list.Items[0].Descriptor.State, AchievementState::Done);
    EXPECT_FALSE(list.Items[0].RewardPending);
    EXPECT_TRUE(SettingsInstance.JustAchievedAchievements.empty());
    // The row is no longer pending, so a second claim pays nothing.
    list.ClaimItem(0);
    EXPECT_EQ(GetMoney(ResourceKind::Gold), 25);
    list.ClaimItem(1000);
    // An index past the end is stored as it is. ItemAt answers null for it, so the selection has
    // to be read through ItemAt.
    EXPECT_EQ(list.SelectedIndex, 1000);
    EXPECT_EQ(list.ItemAt(1000), nullptr);
}

TEST_F(AchievementControlTest, ClaimButtonsShowOnlyInManualModeOnClaimableRows) {
    Chains()->States[2] = AchievementState::Pending;
    AchievementRegistryInstance.Rewards[2].Gold = 25;
    SettingsInstance.Money[ResourceKind::Gold] = 0;
    list.Setup(true);
    list.Update();
    for (const AchievementListItem& item : list.Items) EXPECT_FALSE(item.ClaimButton->visible);
    // The hidden button still has a position, and a click there must not claim.
    PointF at = list.Items[0].ClaimButton->centre;
    list.OnMouseDown(at.x, at.y);
    EXPECT_FALSE(list.OnMouseUp(at.x, at.y));
    EXPECT_EQ(GetMoney(ResourceKind::Gold), 0);

    list.Setup(false);
    list.Update();
    EXPECT_TRUE(list.Items[0].ClaimButton->visible);
    EXPECT_FALSE(list.Items[1].ClaimButton->visible);
    // Setup has rebuilt the rows, so the button is looked up again.
    at = list.Items[0].ClaimButton->centre;
    EXPECT_FLOAT_EQ(at.x, 600.0f + 750.0f);
    list.OnMouseDown(at.x, at.y);
    // A press on a visible claim button must not start a drag; the claim itself happens on
    // release, which returns true.
    EXPECT_FALSE(list.Dragging);
    EXPECT_TRUE(list.OnMouseUp(at.x, at.y));
    EXPECT_EQ(GetMoney(ResourceKind::Gold), 25);
    EXPECT_EQ(list.SelectedIndex, 0);
}

TEST_F(AchievementControlTest, FirstClaimableIsFoundInDisplayOrder) {
    list.Setup(true);
    list.FindFirstClaimable();
    EXPECT_EQ(list.SelectedIndex, -1);
    Chains()->States[3] = AchievementState::Pending;
    // The rows hold the state they were built with, so the change above shows after another Setup.
    list.Setup(true);
    list.FindFirstClaimable();
    ASSERT_NE(list.ItemAt(list.SelectedIndex), nullptr);
    EXPECT_EQ(list.ItemAt(list.SelectedIndex)->Descriptor.Id, 3);
}

}  // namespace
