/*
 * Checks the parsing of the credits text into lines and the scrolling of the list that shows them.
 * Tests write the text into a data folder, start the scene, which loads it into a new control, and
 * advance it with frames of fixed length. The scroll offset starts at 0 and goes negative as the
 * list moves up, held between the top and the last line. Sizes and speed derive from TileSize,
 * which the fixture fixes at 78 so the expected numbers hold.
 */
#include "game/dialogs/CreditsScene.h"

#include "engine/core/StringUtils.h"
#include "engine/core/TileSize.h"
#include "tests/game/dialogs/MenuTestSupport.h"

namespace {

// UTF-16LE with its mark, as the content build writes "credits.txt".
std::string Utf16(const std::string& ascii) {
    std::string bytes = "\xFF\xFE";
    for (char c : ascii) {
        bytes += c;
        bytes += '\0';
    }
    return bytes;
}

class CreditsTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        // Set before a scene starts, because line heights are derived from it: 0.75 * 78 = 58.5
        // for text and 2 * 78 = 156 for a picture.
        TileSize = 78.0f;
        SetLayout(CreditsSceneInstance, {{"common_mount", RectF(524, 268, 1524, 1268)},
                                         {"rect_header", RectF(700, 280, 1300, 380)},
                                         {"rect_clip", RectF(600, 400, 1400, 1000)},
                                         {"common_button_close", RectF(1400, 300, 1500, 400)},
                                         {"common_button_close_hl", RectF(1400, 300, 1500, 400)}});
    }

    // The file has to be written before the scene starts, since that is when the credits are read.
    void WriteCredits(const std::string& text) {
        dir.Write("data/credits.txt", Utf16(text));
        FileSystemInstance.Init(dir.File("data/"), dir.File("save/"));
    }

    // Lines of text, each 0.75 tile sizes (58.5 pixels) tall.
    void WriteTextLines(int count) {
        std::string text;
        for (int i = 0; i < count; ++i) text += "Line " + std::to_string(i) + "\n";
        WriteCredits(text);
    }

    // The control exists only while the scene is open; after Release it is null, so do not call
    // this then.
    CreditsControl& List() { return *CreditsSceneInstance.control; }
    float ListHeight() { return List().ListRect.GetHeight(); }
};

struct ParseCase {
    const char* line;
    const char* text;
    float scale;
};

// A leading "%" is followed by a scale and, after a space, by the text, which is trimmed. Without
// a space the whole line stays as text but the scale still applies, and an unreadable number gives
// 0. Plain lines keep their outer spaces, and an empty line gets scale 0.5.
TEST_F(CreditsTest, LineFormsGiveTextAndScale) {
    const ParseCase cases[] = {
        {"Hello world", "Hello world", 1.0f},
        {"", "", 0.5f},
        {"%2 Big", "Big", 2.0f},
        {"%0.5  small words  ", "small words", 0.5f},
        {"%2", "%2", 2.0f},
        {"%x word", "word", 0.0f},
        {"%-1.5e0 odd", "odd", -1.5f},
        {"  spaced  ", "  spaced  ", 1.0f},
        {"missing.png", "missing.png", 1.0f},
    };
    for (const ParseCase& c : cases) {
        std::vector<CreditsLine> lines;
        // The line feed is needed, because a line without one at its end is not added.
        ParseCreditsLines(StringToWide(std::string(c.line) + "\n"), lines);
        ASSERT_EQ(lines.size(), 1u) << c.line;
        EXPECT_EQ(lines[0].Text, StringToWide(c.text)) << c.line;
        EXPECT_FLOAT_EQ(lines[0].Scale, c.scale) << c.line;
        EXPECT_EQ(lines[0].Texture, nullptr) << c.line;
    }
}

// The whole line must equal a texture's name: "logo" without its extension remains text. A picture
// line carries no text.
TEST_F(CreditsTest, KnownTextureNameIsAPictureLine) {
    Texture* logo = MakeTexture("logo.png");
    std::vector<CreditsLine> lines;
    ParseCreditsLines(u"logo.png\nlogo\n", lines);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].Texture, logo);
    EXPECT_TRUE(lines[0].Text.empty());
    EXPECT_EQ(lines[1].Texture, nullptr);
    EXPECT_EQ(lines[1].Text, u"logo");
}

TEST_F(CreditsTest, TextAfterTheLastLineFeedIsNoLine) {
    std::vector<CreditsLine> lines;
    ParseCreditsLines(u"one\ntwo\nthree", lines);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].Text, u"two");
}

TEST_F(CreditsTest, LineHeightsFollowTheTileSize) {
    MakeTexture("logo.png");
    WriteCredits("logo.png\n\ntext\n");
    StartScene(CreditsSceneInstance);
    ASSERT_NE(CreditsSceneInstance.control, nullptr);
    ASSERT_EQ(List().Lines.size(), 3u);
    EXPECT_FLOAT_EQ(List().Lines[0].Size.y, 2.0f * 78.0f);
    EXPECT_FLOAT_EQ(List().Lines[1].Size.y, 0.75f * 78.0f);
    // Lines take the full width of the clip rectangle, 1400 - 600 = 800.
    EXPECT_FLOAT_EQ(List().Lines[2].Size.x, 800.0f);
}

// The speed is 0.8 * 78 = 62.4 pixels a second, or 0.624 for a frame of 10 ms. The delay is 1000
// ms, so 99 frames (990 ms) leave the list still.
TEST_F(CreditsTest, ScrollsAfterTheStartDelayAtPointEightTilesASecond) {
    WriteTextLines(30);
    StartScene(CreditsSceneInstance);
    Frames(CreditsSceneInstance, 99, 10.0f);
    EXPECT_FLOAT_EQ(List().ScrollOffset, 0.0f);
    EXPECT_FALSE(CreditsSceneInstance.AutoScroll);
    // The hundredth frame uses up the delay and already scrolls.
    Frames(CreditsSceneInstance, 1, 10.0f);
    EXPECT_TRUE(CreditsSceneInstance.AutoScroll);
    float afterDelay = List().ScrollOffset;
    EXPECT_NEAR(afterDelay, -0.624f, 1e-4f);
    Frames(CreditsSceneInstance, 100, 10.0f);
    EXPECT_NEAR(List().ScrollOffset - afterDelay, -62.4f, 1e-3f);
}

// Thirty lines are 30 * 58.5 = 1755 high, so in a list of 600 the offset ends at 600 - 1755 =
// -1155. At 62.4 pixels a second that takes under 19 seconds, and 3000 frames of 16 ms run for 48.
TEST_F(CreditsTest, ScrollingStopsAtTheEndOfTheList) {
    WriteTextLines(30);
    StartScene(CreditsSceneInstance);
    Frames(CreditsSceneInstance, 3000, 16.0f);
    float total = 30 * 0.75f * 78.0f;
    EXPECT_FLOAT_EQ(List().ScrollOffset, ListHeight() - total);
    // The rows are laid out from the offset.
    EXPECT_FLOAT_EQ(List().Lines.back().Position.y + List().Lines.back().Size.y, List().ListRect.y2);
}

// Three lines need 175.5 of the 600 available. Neither the automatic scroll nor a drag may move a
// list that fits.
TEST_F(CreditsTest, ShortListNeverScrolls) {
    WriteTextLines(3);
    StartScene(CreditsSceneInstance);
    Frames(CreditsSceneInstance, 500, 16.0f);
    EXPECT_FLOAT_EQ(List().ScrollOffset, 0.0f);
    RectF clip = List().ListRect;
    Press(CreditsSceneInstance, clip.x1 + 10, clip.y1 + 300);
    CreditsSceneInstance.OnMouseMove(clip.x1 + 10, clip.y1 + 100);
    EXPECT_FLOAT_EQ(List().ScrollOffset, 0.0f);
}

// Moving from 300 to 250 shifts the offset by -50. The release turns on automatic scrolling even
// though part of the start delay is left, so the very next frame already moves the list.
TEST_F(CreditsTest, DragDuringTheDelayMovesTheListAndReleaseStartsScrolling) {
    WriteTextLines(30);
    StartScene(CreditsSceneInstance);
    RectF clip = List().ListRect;
    Press(CreditsSceneInstance, clip.x1 + 10, clip.y1 + 300);
    EXPECT_FALSE(CreditsSceneInstance.AutoScroll);
    CreditsSceneInstance.OnMouseMove(clip.x1 + 10, clip.y1 + 250);
    EXPECT_FLOAT_EQ(List().ScrollOffset, -50.0f);
    // Dragging down past the top is held at the top.
    CreditsSceneInstance.OnMouseMove(clip.x1 + 10, clip.y1 + 500);
    EXPECT_FLOAT_EQ(List().ScrollOffset, 0.0f);
    Release(CreditsSceneInstance, clip.x1 + 10, clip.y1 + 500);
    EXPECT_TRUE(CreditsSceneInstance.AutoScroll);
    EXPECT_GT(CreditsSceneInstance.StartDelay, 0.0f);
    Frames(CreditsSceneInstance, 1, 10.0f);
    EXPECT_LT(List().ScrollOffset, 0.0f);
}

// The point 100, 100 lies left of and above the clip rectangle, which starts at 600, 400.
TEST_F(CreditsTest, PressOutsideTheListDoesNotDrag) {
    WriteTextLines(30);
    StartScene(CreditsSceneInstance);
    Press(CreditsSceneInstance, 100, 100);
    CreditsSceneInstance.OnMouseMove(100, 50);
    EXPECT_FLOAT_EQ(List().ScrollOffset, 0.0f);
}

// No credits file is written here. The frames run for 3200 ms, past the start delay, so the empty
// list also goes through the scrolling stage.
TEST_F(CreditsTest, MissingFileGivesAnEmptyListThatStillDraws) {
    StartScene(CreditsSceneInstance);
    ASSERT_NE(CreditsSceneInstance.control, nullptr);
    EXPECT_TRUE(List().Lines.empty());
    Frames(CreditsSceneInstance, 200, 16.0f);
    CreditsSceneInstance.DrawOverlay();
    EXPECT_FLOAT_EQ(List().ScrollOffset, 0.0f);
}

TEST_F(CreditsTest, CloseGoesBackToTheMap) {
    WriteTextLines(3);
    StartScene(CreditsSceneInstance);
    Click(CreditsSceneInstance, CreditsSceneInstance.closeButton);
    EXPECT_EQ(PendingScene, &map);
}

// Release destroys the control, and the next start must restore the delay as well as the offset;
// otherwise the reopened list would begin to move at once.
TEST_F(CreditsTest, OpeningAgainStartsAtTheTop) {
    WriteTextLines(30);
    StartScene(CreditsSceneInstance);
    Frames(CreditsSceneInstance, 200, 16.0f);
    EXPECT_LT(List().ScrollOffset, 0.0f);
    CreditsSceneInstance.Release(false);
    EXPECT_EQ(CreditsSceneInstance.control, nullptr);
    StartScene(CreditsSceneInstance);
    EXPECT_FLOAT_EQ(List().ScrollOffset, 0.0f);
    EXPECT_FLOAT_EQ(CreditsSceneInstance.StartDelay, 1000.0f);
}

}  // namespace
