/*
 * Tests the strip of friends on a level: row order, scrolling and the request buttons of a row. A
 * test fills FakeWorld::friends, calls Load to build rows and buttons from it, then sends mouse
 * events straight to the strip. Load must come after the friends and the screen size are set,
 * because it reads both. The last test also replaces the friend and request hooks and counts
 * warning boxes, to see at which check a click stops.
 */
#include "game/dialogs/FriendsOnLevelScene.h"

#include "engine/services/WarningBox.h"
#include "tests/game/dialogs/DialogTestSupport.h"

namespace {

// The strip on its own, over a layout whose two row places step both across and down.
class Strip : public FriendsOnLevelScene {
public:
    // Names a layout group of its own, so the rectangles come from strip.desc and not from the
    // common file.
    Strip() { layout.groups = {"strip"}; }
};

// The second row lies 100 right of and 100 below the first. One layout thus gives a step of 100
// for a strip running down and for one running across.
std::string StripLayout() {
    return "<GUIControl>\n{\n Name = fol_mount\n Rect = 0, 1300, 2048, 1536\n}\n"
           "<GUIControl>\n{\n Name = rect_fol_friend1\n Rect = 0, 1300, 100, 1400\n}\n"
           "<GUIControl>\n{\n Name = rect_fol_friend2\n Rect = 100, 1400, 200, 1500\n}\n"
           "<GUIControl>\n{\n Name = fol_button_energy\n Rect = 0, 1300, 50, 1350\n}\n"
           "<GUIControl>\n{\n Name = fol_button_wake\n Rect = 50, 1300, 100, 1350\n}\n";
}

// A global because the box handler captures nothing.
int WarningBoxes = 0;

class FriendsStripTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        std::string text = StripLayout();
        ScrambleText(text);
        dir.Write("data/layouts/strip.desc", text);
        // Run again now that strip.desc has joined the files the base SetUp wrote.
        FileSystemInstance.Init(dir.File("data/"), dir.File("save/"));
        WarningBoxes = 0;
        SetWarningBoxHandler([](const std::u16string&, const std::u16string&) { ++WarningBoxes; });
    }
    void TearDown() override {
        // The handler is global and the base TearDown does not clear it.
        SetWarningBoxHandler(nullptr);
        DialogTest::TearDown();
    }
    void Load() {
        strip.layout.lastScreenWidth = -1.0f;
        // The width of -1 set above forces a fresh read. The qualified name calls the base version
        // directly, past any override.
        strip.BaseScene::LoadLayout(true);
        strip.CreateControls();
    }
    // Starts at (1000, 1400), inside the mount and clear of the row buttons at the left. A
    // negative dy moves towards the later rows.
    void Drag(float dx, float dy) {
        strip.OnMouseDown(1000.0f, 1400.0f);
        strip.OnMouseMove(1000.0f + dx, 1400.0f + dy);
        strip.OnMouseUp(1000.0f + dx, 1400.0f + dy);
    }
    Strip strip;
};

// With an empty list the same drag that would scroll five rows must change nothing.
TEST_F(FriendsStripTest, NoFriendsNoRowsNoScrolling) {
    Load();
    Drag(0.0f, -300.0f);
    EXPECT_TRUE(strip.rows.empty());
    EXPECT_TRUE(strip.energyButtons.empty());
    EXPECT_EQ(strip.scrollOffset.x, 0.0f);
    EXPECT_EQ(strip.scrollOffset.y, 0.0f);
    EXPECT_FALSE(strip.canScrollBack);
    EXPECT_FALSE(strip.canScrollForward);
}

TEST_F(FriendsStripTest, RowsComeHighestFirstWithHiddenButtons) {
    // The given order is neither rising nor falling, so the strip has to sort it: 300, 20, 10.
    FakeWorld::friends = {{"a", 10}, {"b", 300}, {"c", 20}};
    Load();
    ASSERT_EQ(strip.rows.size(), 3u);
    EXPECT_EQ(strip.rows[0].first, "b");
    EXPECT_EQ(strip.rows[1].first, "c");
    EXPECT_EQ(strip.rows[2].first, "a");
    ASSERT_EQ(strip.energyButtons.size(), 3u);
    ASSERT_EQ(strip.wakeButtons.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_FALSE(strip.energyButtons[i]->visible);
        EXPECT_FALSE(strip.wakeButtons[i]->visible);
    }
    // Three rows fit: no scrolling.
    Drag(0.0f, -300.0f);
    EXPECT_EQ(strip.scrollOffset.y, 0.0f);
    strip.Suspend();
    // Leaving drops the button pointers, so none outlives its element.
    EXPECT_TRUE(strip.energyButtons.empty());
}

TEST_F(FriendsStripTest, FiveRowsScrollTwoStepsAlongTheStrip) {
    // Three rows fit, so five leave two steps of 100 to scroll: the offset runs from 0 to -200.
    FakeWorld::friends = {{"a", 1}, {"b", 2}, {"c", 3}, {"d", 4}, {"e", 5}};
    Load();
    Drag(40.0f, -30.0f);
    // Landscape: the strip runs down, so only y moves.
    EXPECT_EQ(strip.scrollOffset.x, 0.0f);
    EXPECT_EQ(strip.scrollOffset.y, -30.0f);
    EXPECT_TRUE(strip.canScrollBack);
    EXPECT_TRUE(strip.canScrollForward);
    Drag(0.0f, -1000.0f);
    // -30 - 1000 would be -1030 and is held at the end, -200.
    EXPECT_EQ(strip.scrollOffset.y, -200.0f);
    EXPECT_FALSE(strip.canScrollForward);
    Drag(0.0f, 1000.0f);
    // -200 + 1000 would be 800 and is held at the start, 0.
    EXPECT_EQ(strip.scrollOffset.y, 0.0f);
    EXPECT_FALSE(strip.canScrollBack);
}

TEST_F(FriendsStripTest, PortraitDragsOnlyAcross) {
    // Comes before Load, so the strip is laid out for the tall screen.
    SetScreen(1536, 2048);
    FakeWorld::friends = {{"a", 1}, {"b", 2}, {"c", 3}, {"d", 4}, {"e", 5}};
    Load();
    Drag(-30.0f, -40.0f);
    EXPECT_EQ(strip.scrollOffset.y, 0.0f);
    // Checks the direction alone, not the distance.
    EXPECT_LT(strip.scrollOffset.x, 0.0f);
}

TEST_F(FriendsStripTest, APressOutsideTheStripDoesNotDrag) {
    // Four rows are one more than fit, so the strip could scroll; the place of the press is what
    // stops it.
    FakeWorld::friends = {{"a", 1}, {"b", 2}, {"c", 3}, {"d", 4}};
    Load();
    // y = 100 is far above the mount, which begins at 1300.
    strip.OnMouseDown(1000.0f, 100.0f);
    strip.OnMouseMove(1000.0f, 0.0f);
    EXPECT_EQ(strip.scrollOffset.y, 0.0f);
}

// Statics, so the hook lambdas below can reach them and the test can change the answer between
// clicks.
struct Sent {
    static int count;
    static bool due;
};
int Sent::count;
bool Sent::due;

TEST_F(FriendsStripTest, ARowButtonAsksTheCooldownThenTheNetwork) {
    Sent::count = 0;
    DialogHookTable.isKnownFriend = [](const std::string&) { return true; };
    DialogHookTable.requestDue = [](const std::string&, int, int) { return Sent::due; };
    DialogHookTable.sendGameRequest = [](const std::string&, int) { ++Sent::count; };
    FakeWorld::friends = {{"friend_1", 100}};
    Load();
    Button* energy = strip.energyButtons[0];
    // Rows start with their buttons hidden, so the test shows this one by hand before clicking.
    energy->visible = true;

    // Sent less than the cooldown ago: nothing, and no box.
    Sent::due = false;
    strip.OnMouseDown(energy->centre.x, energy->centre.y);
    strip.OnMouseUp(energy->centre.x, energy->centre.y);
    EXPECT_EQ(WarningBoxes, 0);
    EXPECT_EQ(Sent::count, 0);

    // Due: the network check fails here, shows its box and nothing is sent.
    Sent::due = true;
    strip.RefreshFriendRows();
    // Set again because the refresh may have changed it. The pointer is still the one taken
    // before, so the refresh has to keep the button objects.
    energy->visible = true;
    strip.OnMouseDown(energy->centre.x, energy->centre.y);
    strip.OnMouseUp(energy->centre.x, energy->centre.y);
    // One box and no request: the click got past the cooldown and stopped at the network check.
    EXPECT_EQ(WarningBoxes, 1);
    EXPECT_EQ(Sent::count, 0);
}

}  // namespace
