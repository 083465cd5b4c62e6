/*
 * Drives buttons and toggles through GUIElementList the way mouse input does: each down, move or
 * up returns the element that took it, or null. Create puts a button in the list, which owns it,
 * so tests hold plain pointers and TearDown deletes what is left. For a button the highlight
 * follows the pointer during a press; for a toggle it holds the on or off state. Removal is queued
 * and carried out by the next Update. Drawing is checked through the calls that the null renderer
 * records.
 */
#include "engine/ui/Button.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "engine/audio/SoundManager.h"
#include "engine/core/FileSystem.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/NullRenderer.h"
#include "engine/graphics/Texture.h"
#include "engine/ui/GUIElementList.h"
#include "tests/engine/audio/FakeSoundHost.h"
#include "tests/support/TempDir.h"

namespace {

// Counts its updates and draws and reports its destruction.
class ProbeElement : public GUIElement {
public:
    explicit ProbeElement(bool* destroyed) : destroyed_(destroyed) {}
    ~ProbeElement() override { *destroyed_ = true; }
    void Update() override { ++updates; }
    void Draw() override { ++draws; }
    // Accepts a press at any point, so whether the probe gets one depends on the list alone.
    bool OnMouseDown(float, float) override { return true; }

    int updates = 0;
    int draws = 0;

private:
    bool* destroyed_;
};

class ButtonTest : public testing::Test {
protected:
    void SetUp() override {
        CreateRenderer();
        // The cast relies on CreateRenderer giving a NullRenderer in the test build; with another
        // renderer the recorded calls could not be read.
        renderer = static_cast<NullRenderer*>(ActiveRenderer);
    }
    void TearDown() override {
        // Elements go first, while the fonts, the renderer and the fixture's textures they refer
        // to still exist.
        GUIElementList::DeleteAll();
        DestroyFonts();
        DestroyRenderer();
    }
    // 100 x 50 centred at (100, 100): x 50..150, y 75..125.
    Button* MakeButton(PointF centre = PointF(100, 100)) {
        return Button::Create(centre, PointF(100, 50), &normal, &lit);
    }

    NullRenderer* renderer = nullptr;
    Texture normal{"button.png"};
    Texture lit{"button_hl.png"};
};

TEST_F(ButtonTest, HitTestIncludesTheEdges) {
    Button* button = MakeButton();
    struct Case {
        float x, y;
        // Points exactly on the border count as inside. In the last case y is within range and x
        // is 1 too far, so both axes have to match.
        bool inside;
    } cases[] = {{50, 75, true},      {150, 125, true},     {100, 100, true},
                 {49.9f, 100, false}, {100, 125.1f, false}, {151, 76, false}};
    for (const Case& c : cases) EXPECT_EQ(button->Contains(c.x, c.y), c.inside) << c.x << "," << c.y;
}

TEST_F(ButtonTest, LastAddedElementWins) {
    Button* below = MakeButton();
    // Shifted by 20, it covers x 70 to 170. The point at 110 lies in both buttons, while 60 lies
    // in the lower one alone.
    Button* above = MakeButton(PointF(120, 100));
    EXPECT_EQ(GUIElementList::MouseDown(110, 100), above);
    EXPECT_TRUE(above->pressed);
    EXPECT_FALSE(below->pressed);
    EXPECT_FALSE(below->highlighted);
    EXPECT_EQ(GUIElementList::MouseUp(110, 100), above);
    EXPECT_EQ(GUIElementList::MouseDown(60, 100), below);
}

TEST_F(ButtonTest, PressMoveOutMoveInReleaseGivesOneClick) {
    Button* button = MakeButton();
    EXPECT_EQ(GUIElementList::MouseDown(100, 100), button);
    EXPECT_TRUE(button->highlighted);
    EXPECT_EQ(GUIElementList::MouseMove(300, 100), nullptr);
    EXPECT_FALSE(button->highlighted);
    // Leaving the button drops the highlight but keeps the press, which is why coming back can
    // still end in a click.
    EXPECT_TRUE(button->pressed);
    EXPECT_EQ(GUIElementList::MouseMove(110, 110), button);
    EXPECT_TRUE(button->highlighted);
    EXPECT_EQ(GUIElementList::MouseUp(110, 110), button);
    EXPECT_FALSE(button->pressed);
    EXPECT_FALSE(button->highlighted);
    // The first release used up the press, so a second one at the same place gives nothing.
    EXPECT_EQ(GUIElementList::MouseUp(110, 110), nullptr);
}

// Every click, and only a click, plays "click.ogg"; the fake host names it by its bytes.
TEST_F(ButtonTest, ClicksPlayTheClickSound) {
    TempDir dir;
    dir.Write("data/click.ogg", "CLICK");
    dir.Write("save/keep", "");
    FileSystemInstance.Init(dir.File("data"), dir.File("save"));
    InitSoundManager();
    auto fake = std::make_unique<FakeSoundHost>();
    // The pointer is taken before the move, after which the unique_ptr is empty. It is used to
    // read the sounds played until the manager shuts down.
    FakeSoundHost* host = fake.get();
    InstallSoundHost(std::move(fake));
    Button* button = MakeButton();
    StateButton* toggle = StateButton::Create(PointF(400, 100), PointF(40, 40), &normal, &lit);
    struct Step {
        PointF press, release;
        // A running total, since the host's list is not cleared between steps.
        size_t clicksAfter;
    };
    const Step steps[] = {
        {PointF(100, 100), PointF(110, 110), 1},  // a button click
        {PointF(100, 100), PointF(300, 300), 1},  // released outside
        {PointF(300, 300), PointF(100, 100), 1},  // pressed outside
        {PointF(400, 100), PointF(410, 110), 2},  // a toggle flips
        {PointF(400, 100), PointF(500, 300), 2},  // the toggle released outside
    };
    for (const Step& step : steps) {
        // Without this pause the second audible click could be swallowed as a repeat, and the
        // totals would depend on timing.
        UpdateSounds(100);  // past the repeat guard
        GUIElementList::MouseDown(step.press.x, step.press.y);
        GUIElementList::MouseUp(step.release.x, step.release.y);
        EXPECT_EQ(host->played.size(), step.clicksAfter) << step.press.x << " -> " << step.release.x;
    }
    EXPECT_EQ(host->played, (std::vector<std::string>{"CLICK", "CLICK"}));
    // The toggle was flipped once, by the fourth step; the fifth was released outside and left it
    // on.
    EXPECT_TRUE(toggle->highlighted);
    EXPECT_FALSE(button->pressed);
    ShutdownSoundManager();
    // Points the global file system away from this test's directories, so later tests do not read
    // from them.
    FileSystemInstance.Init(dir.File("none"), dir.File("none"));
}

// The sound manager forgets its sounds when it shuts down; the next one loads the click again.
TEST_F(ButtonTest, ClicksStillPlayAfterTheSoundManagerStartsAgain) {
    TempDir dir;
    dir.Write("data/click.ogg", "CLICK");
    dir.Write("save/keep", "");
    FileSystemInstance.Init(dir.File("data"), dir.File("save"));
    MakeButton();
    // The second round fails if the click sound is remembered across a shutdown, because the new
    // manager does not know the old sound. The button itself lives through both rounds.
    for (int start = 0; start < 2; ++start) {
        InitSoundManager();
        auto fake = std::make_unique<FakeSoundHost>();
        FakeSoundHost* host = fake.get();
        InstallSoundHost(std::move(fake));
        GUIElementList::MouseDown(100, 100);
        GUIElementList::MouseUp(100, 100);
        // Each round has a new host, so one entry is expected both times and not a growing list.
        EXPECT_EQ(host->played, std::vector<std::string>{"CLICK"}) << "start " << start;
        ShutdownSoundManager();
    }
    FileSystemInstance.Init(dir.File("none"), dir.File("none"));
}

TEST_F(ButtonTest, ReleaseOutsideGivesNothingAndClearsTheHighlight) {
    Button* button = MakeButton();
    GUIElementList::MouseDown(100, 100);
    EXPECT_EQ(GUIElementList::MouseUp(300, 300), nullptr);
    EXPECT_FALSE(button->highlighted);
    EXPECT_FALSE(button->pressed);
    // A release inside without a new press is no click.
    EXPECT_EQ(GUIElementList::MouseUp(100, 100), nullptr);
}

TEST_F(ButtonTest, CoveredButtonIsDrawnButInert) {
    Button* button = MakeButton();
    // Covered means lying under a pop-up: the element takes no presses or releases and moves from
    // the uncovered drawing pass to the covered one.
    button->covered = true;
    EXPECT_EQ(GUIElementList::MouseDown(100, 100), nullptr);
    EXPECT_FALSE(button->pressed);
    EXPECT_EQ(GUIElementList::MouseUp(100, 100), nullptr);
    GUIElementList::DrawUncovered();
    EXPECT_EQ(renderer->CountCalls("DrawTriangleStrip"), 0);
    GUIElementList::DrawCovered();
    EXPECT_EQ(renderer->CountCalls("DrawTriangleStrip"), 1);
    // RemoveUncovered passes over covered elements, so the button is still in the list after the
    // Update that carries out removals.
    GUIElementList::RemoveUncovered();
    GUIElementList::Update();
    EXPECT_EQ(GUIElementList::Elements().size(), 1u);
}

TEST_F(ButtonTest, DrawsTheTextureOfItsStateAndNothingWithoutOne) {
    // Different ids let the bound texture be told apart in the recorded calls.
    normal.rendererId = 7;
    lit.rendererId = 8;
    Button* button = MakeButton();
    button->Draw();
    EXPECT_EQ(renderer->LastCall("BindTexture")->ints.at(0), 7);
    button->highlighted = true;
    button->Draw();
    EXPECT_EQ(renderer->LastCall("BindTexture")->ints.at(0), 8);
    const RendererCall* quad = renderer->LastCall("DrawTriangleStrip");
    ASSERT_NE(quad, nullptr);
    // The corners come from centre and size: 100 - 100 / 2 = 50 for the left edge and 100 + 50 / 2
    // = 125 for the bottom.
    EXPECT_FLOAT_EQ(quad->vertices.at(0).x, 50);
    EXPECT_FLOAT_EQ(quad->vertices.at(3).y, 125);
    renderer->ClearCalls();
    // The button is still highlighted here. A missing highlight texture means no quad at all, and
    // the normal texture does not step in.
    button->highlightedTexture = nullptr;
    button->Draw();
    EXPECT_EQ(renderer->CountCalls("DrawTriangleStrip"), 0);
}

TEST_F(ButtonTest, RemovalQueueKeepsTheElementUntilTheNextUpdate) {
    bool destroyed = false;
    auto* probe = new ProbeElement(&destroyed);
    GUIElementList::Add(probe);
    GUIElementList::Remove(probe);
    // Queuing the same element twice must not delete it twice.
    GUIElementList::Remove(probe);
    EXPECT_TRUE(GUIElementList::IsQueued(probe));
    // Until the Update the queued element still takes input and is drawn, so code that is handling
    // it can finish with a valid pointer.
    EXPECT_EQ(GUIElementList::MouseDown(1, 1), probe);
    GUIElementList::DrawUncovered();
    EXPECT_EQ(probe->draws, 1);
    EXPECT_FALSE(destroyed);
    GUIElementList::Update();
    EXPECT_TRUE(destroyed);
    EXPECT_TRUE(GUIElementList::Elements().empty());
}

TEST_F(ButtonTest, QueuedElementGetsItsLastUpdate) {
    bool destroyedA = false;
    bool destroyedB = false;
    auto* a = new ProbeElement(&destroyedA);
    auto* b = new ProbeElement(&destroyedB);
    GUIElementList::Add(a);
    GUIElementList::Add(b);
    b->visible = false;
    GUIElementList::Update();
    // Read before a is queued, because the Update after that deletes it.
    EXPECT_EQ(a->updates, 1);
    // Invisible elements are skipped by Update but stay in the list.
    EXPECT_EQ(b->updates, 0);
    GUIElementList::Remove(a);
    GUIElementList::Update();
    EXPECT_TRUE(destroyedA);
    EXPECT_FALSE(destroyedB);
    // Invisible elements take no input.
    EXPECT_EQ(GUIElementList::MouseDown(1, 1), nullptr);
}

TEST_F(ButtonTest, RemoveOnPressQueuesTheElement) {
    Button* button = MakeButton();
    button->removeOnPress = true;
    // The press still returns the button, and the pointer remains valid because the removal waits
    // for the Update.
    EXPECT_EQ(GUIElementList::MouseDown(100, 100), button);
    EXPECT_TRUE(GUIElementList::IsQueued(button));
    GUIElementList::Update();
    EXPECT_TRUE(GUIElementList::Elements().empty());
}

TEST_F(ButtonTest, ToggleFlipsOncePerClickAndLetsThePressThrough) {
    Button* below = MakeButton();
    StateButton* toggle = StateButton::Create(PointF(100, 100), PointF(40, 40), &normal, &lit);
    // The toggle lies on top and notes the press, but does not consume it, so the button beneath
    // is returned. On release the toggle is asked first and takes it.
    EXPECT_EQ(GUIElementList::MouseDown(100, 100), below);
    EXPECT_TRUE(toggle->pressed);
    EXPECT_EQ(GUIElementList::MouseUp(100, 100), toggle);
    EXPECT_TRUE(toggle->highlighted);
    GUIElementList::MouseDown(100, 100);
    // The point is outside both elements. The toggle keeps its press through the move, so the
    // release back inside still flips it.
    EXPECT_EQ(GUIElementList::MouseMove(200, 200), nullptr);
    EXPECT_EQ(GUIElementList::MouseUp(100, 100), toggle);
    EXPECT_FALSE(toggle->highlighted);
    GUIElementList::MouseDown(100, 100);
    // Released outside, the press is dropped and the state remains off.
    EXPECT_EQ(GUIElementList::MouseUp(300, 300), nullptr);
    EXPECT_FALSE(toggle->highlighted);
}

TEST_F(ButtonTest, ACoveredToggleIgnoresPressesAndReleases) {
    StateButton* toggle = StateButton::Create(PointF(100, 100), PointF(40, 40), &normal, &lit);
    toggle->covered = true;
    GUIElementList::MouseDown(100, 100);
    EXPECT_FALSE(toggle->pressed);
    EXPECT_EQ(GUIElementList::MouseUp(100, 100), nullptr);
    EXPECT_FALSE(toggle->highlighted);
    // Pressed before the pop-up came, released under it.
    toggle->covered = false;
    GUIElementList::MouseDown(100, 100);
    // The press was valid, but a release under cover does not flip the toggle. The press is not
    // left behind either: the next full click below flips it exactly once, to on.
    toggle->covered = true;
    EXPECT_EQ(GUIElementList::MouseUp(100, 100), nullptr);
    EXPECT_FALSE(toggle->highlighted);
    toggle->covered = false;
    GUIElementList::MouseDown(100, 100);
    EXPECT_EQ(GUIElementList::MouseUp(100, 100), toggle);
    EXPECT_TRUE(toggle->highlighted);
}

TEST_F(ButtonTest, ReleaseClearsThePressOfEveryElement) {
    Button* below = MakeButton();
    StateButton* toggle = StateButton::Create(PointF(100, 100), PointF(40, 40), &normal, &lit);
    GUIElementList::MouseDown(100, 100);
    EXPECT_TRUE(below->pressed);
    // The toggle takes the release; the button beneath must not keep its press or highlight.
    EXPECT_EQ(GUIElementList::MouseUp(100, 100), toggle);
    EXPECT_FALSE(below->pressed);
    EXPECT_FALSE(below->highlighted);
    // At x 60 only the lower button, which spans 50 to 150, is hit; the toggle covers 80 to 120.
    // Null shows that the earlier press is gone.
    EXPECT_EQ(GUIElementList::MouseUp(60, 100), nullptr);

    // A press taken by a button above the toggle, released over the toggle, flips nothing.
    Button* above = Button::Create(PointF(300, 100), PointF(100, 100), &normal, &lit);
    EXPECT_EQ(GUIElementList::MouseDown(300, 100), above);
    // The toggle never saw this press, because the other button consumed it, so it keeps the on
    // state from the first click.
    EXPECT_EQ(GUIElementList::MouseUp(100, 100), nullptr);
    EXPECT_TRUE(toggle->highlighted);
}

TEST_F(ButtonTest, LabelDrawnCentredInTheFontAndColourOfTheButton) {
    FontList.push_back(std::make_unique<Font>());
    // Two fonts, with the glyph in the second, show that the button uses its own fontIndex and not
    // the current font 0.
    FontList.push_back(std::make_unique<Font>());
    FontList[1]->Parse(
        "common lineHeight=20 base=16 scaleW=64 scaleH=32\npage id=0 file=\"none.png\"\n"
        "char id=79 x=0 y=0 width=10 height=20 xoffset=0 yoffset=0 xadvance=12 page=0\n");
    CurrentFontIndex = 0;
    FontsLoaded = true;
    auto* button = new ButtonWithText(PointF(100, 100), PointF(100, 50), &normal, &lit);
    GUIElementList::Add(button);
    button->label = u"OO";
    button->fontIndex = 1;
    button->textColor = ColorF(0, 1, 0, 1);
    button->textOffset = PointF(0, 10);
    button->Draw();
    // Drawing switches the current font and leaves it switched.
    EXPECT_EQ(CurrentFontIndex, 1);
    EXPECT_FLOAT_EQ(FontList[1]->colour.r, 0);
    const RendererCall* text = renderer->LastCall("DrawTriangles");
    ASSERT_NE(text, nullptr);
    // Two glyphs, each of two triangles with three corners.
    ASSERT_EQ(text->vertices.size(), 12u);
    // Line width 12 + 10 = 22, centred on x 100; one line of 20 centred on y 110.
    EXPECT_FLOAT_EQ(text->vertices[0].x, 89);
    EXPECT_FLOAT_EQ(text->vertices[0].y, 100);
    // The green part 1.0 of the text colour arrives as 255 in the vertex.
    EXPECT_EQ(text->vertices[0].g, 255);
    // There are just two fonts, so index 9 is out of range: the label is skipped while the
    // button's own quad is still drawn.
    button->fontIndex = 9;
    renderer->ClearCalls();
    button->Draw();
    EXPECT_EQ(renderer->CountCalls("DrawTriangles"), 0);
    EXPECT_EQ(renderer->CountCalls("DrawTriangleStrip"), 1);
}

// Reports its destruction on standard error, where a death test can see it.
class LoudElement : public GUIElement {
public:
    ~LoudElement() override { fputs("element destroyed\n", stderr); }
};

TEST(GUIElementListExit, LiveElementsAreDestroyedAtProcessExit) {
    // The statement runs in a child process, so its exit does not end the test run. std::exit runs
    // the destructors of static objects, and the expected text on standard error shows that the
    // list deletes its elements there without a call to DeleteAll.
    EXPECT_EXIT(
        {
            GUIElementList::Add(new LoudElement());
            std::exit(0);
        },
        testing::ExitedWithCode(0), "element destroyed");
}

}  // namespace
