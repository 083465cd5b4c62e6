/*
 * Tests bitmap fonts on a small font text with two glyphs: parsing, measuring, splitting lines,
 * drawing, and loading and freeing the page textures. Drawing goes to a null renderer that records
 * calls, so the tests count draws and uploads and read vertices instead of pixels. The renderer,
 * the font list, the current font index and the file system are global. The fixture therefore
 * creates the renderer before each test and destroys fonts and renderer after it, and tests that
 * upload pages destroy the textures themselves.
 */
#include "engine/graphics/Font.h"

#include <gtest/gtest.h>
#include <png.h>

#include "engine/core/FileSystem.h"
#include "engine/graphics/NullRenderer.h"
#include "engine/graphics/Texture.h"
#include "engine/graphics/TextureManager.h"
#include "tests/engine/graphics/ImageFixtures.h"
#include "tests/support/TempDir.h"

namespace {

// a: advance 10, width 9; b: advance 9, width 8; spacing 1; kerning a-b -2; line height 20.
const char kFontText[] =
    "info face=\"Test\" size=16 bold=0 spacing=1,1 outline=0\r\n"
    "common lineHeight=20 base=16 scaleW=64 scaleH=32 pages=1 packed=0\r\n"
    "page id=0 file=\"testfont.png\"\r\n"
    "chars count=2\r\n"
    "char id=97 x=0 y=0 width=9 height=12 xoffset=1 yoffset=4 xadvance=10 page=0 chnl=15\r\n"
    "char id=98 x=10 y=0 width=8 height=14 xoffset=0 yoffset=2 xadvance=9 page=0 chnl=15\r\n"
    "kernings count=1\r\n"
    "kerning first=97 second=98 amount=-2\r\n";

// The member font is parsed from the sample text and stays outside the global list, so tests that
// use it do not depend on the current font index. Functions that work on the current font need
// LoadFixtureFonts or an entry pushed by the test.
class FontTest : public testing::Test {
protected:
    void SetUp() override {
        CreateRenderer();
        // The cast is unchecked and relies on CreateRenderer making a NullRenderer in the tests.
        renderer = static_cast<NullRenderer*>(ActiveRenderer);
        font.Parse(kFontText);
    }
    void TearDown() override {
        DestroyFonts();
        DestroyRenderer();
    }
    // Fonts in the global list, each parsed from the fixture text.
    void LoadFixtureFonts(int count) {
        for (int i = 0; i < count; ++i) {
            FontList.push_back(std::make_unique<Font>());
            FontList.back()->Parse(kFontText);
        }
        // Set by hand because LoadFonts is not called; the global text functions go by the font
        // list and this index.
        CurrentFontIndex = 0;
        FontsLoaded = true;
    }

    NullRenderer* renderer = nullptr;
    Font font;
};

TEST_F(FontTest, ParsesHeaderGlyphsAndKerning) {
    EXPECT_FLOAT_EQ(font.lineHeight, 20);
    EXPECT_FLOAT_EQ(font.base, 16);
    EXPECT_FLOAT_EQ(font.spacing[0], 1);
    EXPECT_EQ(font.Pages().size(), 1u);
    EXPECT_EQ(font.GlyphCount(), 2u);
    const Glyph* b = font.FindGlyph('b');
    ASSERT_NE(b, nullptr);
    // Texture coordinates are texels divided by scaleW and scaleH from the common line. Glyph b
    // starts at x 10 and is 8 wide, so it spans 10/64 to 18/64.
    EXPECT_FLOAT_EQ(b->leftU, 10.0f / 64);
    EXPECT_FLOAT_EQ(b->rightU, 18.0f / 64);
    EXPECT_FLOAT_EQ(b->bottomV, 14.0f / 32);
    EXPECT_FLOAT_EQ(font.FindKerning('a', 'b'), -2);
    // Kerning belongs to an ordered pair; b followed by a has none.
    EXPECT_FLOAT_EQ(font.FindKerning('b', 'a'), 0);
    EXPECT_EQ(font.FindGlyph('c'), nullptr);
}

TEST_F(FontTest, MeasuresWithAdvanceSpacingKerningAndLastWidth) {
    float width = 0;
    float height = 0;
    font.Measure(2.0f, u"ab", width, height);
    // Each character but the last adds advance, spacing and the kerning to its successor, and the
    // last adds its width. At scale 2 that is (10 + 1 - 2 + 8) x 2 = 34. The height is one line of
    // 20, doubled.
    EXPECT_FLOAT_EQ(width, (10 + 1 - 2) * 2 + 8 * 2);
    EXPECT_FLOAT_EQ(height, 40);
    // The widest line counts; characters without glyph add nothing.
    font.Measure(1.0f, u"a\nab?", width, height);
    // The question mark has no glyph and adds nothing, but b is no longer last and adds advance
    // plus spacing, 9 + 1, instead of its width 8. The line comes to 19, wider than the 9 of the
    // lone a.
    EXPECT_FLOAT_EQ(width, (10 + 1 - 2) + (9 + 1));
    EXPECT_FLOAT_EQ(height, 40);
    font.Measure(1.0f, u"", width, height);
    EXPECT_FLOAT_EQ(width, 0);
    // Empty text has no line at all, so its height is 0 and not one line height.
    EXPECT_FLOAT_EQ(height, 0);
}

// A real newline and the two typed characters backslash and n both break a line. A carriage return
// on either side of a newline disappears, a break at the start leaves no empty first line, and
// white space at the end of the text goes. Empty text gives an empty list, and a lone backslash is
// kept as text.
TEST(SplitTextLines, BreaksAndTrailingWhiteSpace) {
    struct Case {
        std::u16string text;
        std::vector<std::u16string> lines;
    } cases[] = {
        {u"a\\nb", {u"a", u"b"}},
        {u"a\nb", {u"a", u"b"}},
        {u"a\n", {u"a"}},
        {u"a\n\rb", {u"a", u"b"}},
        // The character after a break starts the next line even when it is a break itself.
        {u"a\n\nb", {u"a", u"\nb"}},
        {u"a\\n\\nb", {u"a", u"\\nb"}},
        {u"\nab", {u"ab"}},
        {u"ab \t", {u"ab"}},
        {u"a\r\nb", {u"a", u"b"}},
        {u"", {}},
        {u"\\", {u"\\"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SplitTextLines(c.text), c.lines) << testing::PrintToString(c.lines);
    }
}

TEST_F(FontTest, CentresTwoLinesVertically) {
    // The three flags are centre across, centre down and deferred, in this order.
    font.Draw(1.0f, u"a\nb", PointF(50, 100), false, true, false);
    const std::vector<FontQuad>& quads = font.ImmediateBatches()[0];
    ASSERT_EQ(quads.size(), 2u);
    // The first line starts one line height above the point.
    EXPECT_FLOAT_EQ(quads[0].top, 100 - 20 + 4);
    EXPECT_FLOAT_EQ(quads[0].left, 50 + 1);
    EXPECT_FLOAT_EQ(quads[1].top, 100 + 2);
    EXPECT_FLOAT_EQ(quads[1].bottom, 100 + 2 + 14);
    // Both quads lie on the same page and go out in a single draw.
    EXPECT_EQ(renderer->CountCalls("DrawTriangles"), 1);
}

TEST_F(FontTest, CentresHorizontallyOnTheLineWidthAndFirstOffset) {
    font.Draw(2.0f, u"ab", PointF(100, 0), true, false, false);
    const std::vector<FontQuad>& quads = font.ImmediateBatches()[0];
    ASSERT_EQ(quads.size(), 2u);
    // The text is 34 wide at scale 2, so half of it is 17. Taking off the scaled xoffset of the
    // first glyph as well gives a start of 81, and adding it back for the quad puts the visible
    // left edge at 83, exactly 17 left of the point.
    float start = 100 - 34 * 0.5f - 1 * 2;
    EXPECT_FLOAT_EQ(quads[0].left, start + 1 * 2);
    EXPECT_FLOAT_EQ(quads[0].right, start + 2 + 9 * 2);
    // The kerning pulls b in to 81 + 18 = 99, left of where a ends at 101, so the two quads
    // overlap.
    EXPECT_FLOAT_EQ(quads[1].left, start + (10 + 1 - 2) * 2);
    EXPECT_FLOAT_EQ(quads[1].leftU, 10.0f / 64);
}

TEST_F(FontTest, RepeatedGlyphIdReplacesTheEarlierOne) {
    // A second Parse adds to the font instead of starting afresh: a is replaced, and b stays from
    // the fixture's text.
    font.Parse("char id=97 x=0 y=0 width=5 height=5 xoffset=0 yoffset=0 xadvance=20 page=0\n");
    ASSERT_NE(font.FindGlyph('a'), nullptr);
    EXPECT_FLOAT_EQ(font.FindGlyph('a')->xadvance, 20);
    EXPECT_NE(font.FindGlyph('b'), nullptr);
}

TEST_F(FontTest, KerningOfHighCodeUnitsNeverCollides) {
    // 1046 x 1024 + 1072 equals 1047 x 1024 + 48: a key of first x 1024 + second mixes them up.
    font.Parse(
        "kerning first=1046 second=1072 amount=-3\n"
        "kerning first=1047 second=48 amount=-5\n");
    EXPECT_FLOAT_EQ(font.FindKerning(1046, 1072), -3);
    EXPECT_FLOAT_EQ(font.FindKerning(1047, 48), -5);
    // The pair from the fixture's text survives the second Parse.
    EXPECT_FLOAT_EQ(font.FindKerning(97, 98), -2);
}

TEST_F(FontTest, GlyphEdgesFarBelowAnyPageAskForTheWholePage) {
    // A damaged file's glyph reaching past any int row, or not a number, must neither crash nor
    // convert out of range: the page is then asked for whole, and the upload clamps it.
    TempDir dir;
    dir.Write("data/testfont.png",
              EncodePNG({64, 32, PNG_COLOR_TYPE_RGBA, 8, false, PatternRGBA(64, 32), {}, {}}));
    dir.Write("save/.keep", "");
    FileSystemInstance.Init(dir.File("data/"), dir.File("save/"));
    struct Case {
        const char* edge;
        bool belowThePage;
    };
    // The first two glyphs reach far below the page. The other two have a bottom edge that is no
    // number or lies above the page, so they ask for nothing more and the 15 rows of the ASCII
    // glyphs stand.
    const Case cases[] = {{"y=4e27 width=5 height=5", true},
                          {"y=3e38 width=5 height=3e38", true},
                          {"y=nan width=5 height=nan", false},
                          {"y=-4e27 width=5 height=5", false}};
    for (const Case& c : cases) {
        PreloadImageNames();
        Font damaged;
        damaged.Parse(std::string(kFontText) + "char id=233 x=0 " + c.edge +
                      " xoffset=0 yoffset=0 xadvance=6 page=0\n");
        Texture* page = damaged.Pages()[0];
        ASSERT_NE(page, nullptr) << c.edge;
        // Character 233 is the damaged glyph. It is not ASCII, so its rows are asked for by this
        // draw and not by Parse.
        damaged.Draw(1.0f, u"\u00e9a", PointF(0, 0), false, false, false);
        EXPECT_EQ(damaged.ImmediateBatches()[0].size(), 2u) << c.edge;
        // Reaching below the page asks for all of it; the ASCII rows stay asked for otherwise.
        if (c.belowThePage)
            EXPECT_GT(page->usedRows, 32) << c.edge;
        else
            EXPECT_EQ(page->usedRows, 15) << c.edge;
        // The page belongs to the file name and not to the font, so without this the rows asked
        // for in one case would still stand in the next.
        DestroyTextures();
    }
    DestroyTextures();
}

TEST_F(FontTest, GlyphOnAMissingPageIsSkipped) {
    // The font declares one page, so page 3 has no texture to draw from.
    font.Parse("char id=99 x=0 y=0 width=5 height=5 xoffset=0 yoffset=0 xadvance=6 page=3\n");
    font.Draw(1.0f, u"ca", PointF(0, 0), false, false, false);
    const std::vector<FontQuad>& quads = font.ImmediateBatches()[0];
    ASSERT_EQ(quads.size(), 1u);
    // The skipped glyph still takes its place on the line.
    EXPECT_FLOAT_EQ(quads[0].left, 6 + 1 + 1);
}

TEST_F(FontTest, ScaleToFitRectTakesTheTighterSide) {
    FontList.push_back(std::make_unique<Font>());
    FontList.back()->Parse(
        "common lineHeight=40 base=30 scaleW=256 scaleH=64\n"
        "char id=119 x=0 y=0 width=200 height=40 xoffset=0 yoffset=0 xadvance=200 page=0\n");
    CurrentFontIndex = 0;
    FontsLoaded = true;
    // The text measures 200 x 40. Across, 100 / 200 gives 0.5, and down, 100 / 40 gives 2.5; the
    // smaller wins. In the next call the height decides, with 10 / 40 = 0.25 against 5 across.
    EXPECT_FLOAT_EQ(GetTextScaleToFitRect(u"w", RectF(0, 0, 100, 100)), 0.5f);
    EXPECT_FLOAT_EQ(GetTextScaleToFitRect(u"w", RectF(0, 0, 1000, 10)), 0.25f);
    EXPECT_FLOAT_EQ(GetTextScaleToFitWidth(50, u"w"), 0.25f);
    // Takes no text: the line height of 40 alone gives 20 / 40.
    EXPECT_FLOAT_EQ(GetTextScaleForHeight(20), 0.5f);
}

TEST_F(FontTest, FontIndexOutsideTheListDrawsNothingAndMeasuresZero) {
    auto expectNothing = [this]() {
        renderer->ClearCalls();
        DrawText(1.0f, u"ab", PointF(10, 10), true, true);
        EXPECT_EQ(renderer->CountCalls("DrawTriangles"), 0);
        // Starts at -1 so that a zero afterwards proves the function wrote its result.
        float width = -1;
        float height = -1;
        MeasureText(1.0f, u"ab", width, height);
        EXPECT_FLOAT_EQ(width, 0);
        EXPECT_FLOAT_EQ(height, 0);
        EXPECT_FLOAT_EQ(GetTextScaleToFitWidth(100, u"ab"), 0);
        EXPECT_FLOAT_EQ(GetTextScaleForHeight(100), 0);
        EXPECT_FLOAT_EQ(GetTextScaleToFitRect(u"ab", RectF(0, 0, 100, 100)), 0);
    };
    // Before the fonts load.
    expectNothing();
    LoadFixtureFonts(2);
    // Two fonts are loaded, so 0 and 1 are the valid indices and 2 is the first one past the end.
    SetCurrentFont(2);
    expectNothing();
    SetCurrentFont(-3);
    expectNothing();
    SetCurrentFont(1);
    // The same call as in the lambda now draws, so the silence before came from the index. The
    // lambda cleared the recorded calls, which leaves this draw as the only one counted.
    DrawText(1.0f, u"ab", PointF(10, 10), true, true);
    EXPECT_EQ(renderer->CountCalls("DrawTriangles"), 1);
}

TEST_F(FontTest, DeferredTextStaysUntilResetInEveryFont) {
    LoadFixtureFonts(2);
    // Deferred quads are collected per page and reach the renderer only with Flush. The two draws
    // on font 0 add up to 2 + 1 = 3 quads in one batch.
    GetFont(0)->Draw(1.0f, u"ab", PointF(0, 0), false, false, true);
    GetFont(0)->Draw(1.0f, u"a", PointF(0, 30), false, false, true);
    GetFont(1)->Draw(1.0f, u"b", PointF(0, 0), false, false, true);
    EXPECT_EQ(renderer->CountCalls("DrawTriangles"), 0);
    EXPECT_EQ(GetFont(0)->DeferredBatches()[0].size(), 3u);
    // Flush(false) leaves the batch in place, so flushing twice draws the same text twice, as it
    // would over two frames.
    for (int frame = 0; frame < 2; ++frame) GetFont(0)->Flush(false);
    ASSERT_EQ(renderer->CountCalls("DrawTriangles"), 2);
    // Six vertices for each of the three quads.
    EXPECT_EQ(renderer->LastCall("DrawTriangles")->ints.at(0), 3 * 6);
    // The current font is font 0; font 1's batch must go too or it is drawn for ever.
    ResetDeferredText();
    EXPECT_TRUE(GetFont(0)->DeferredBatches()[0].empty());
    EXPECT_TRUE(GetFont(1)->DeferredBatches()[0].empty());
    renderer->ClearCalls();
    GetFont(1)->Flush(false);
    EXPECT_EQ(renderer->CountCalls("DrawTriangles"), 0);
}

TEST_F(FontTest, FontColourTintsLaterQuads) {
    // Set before Draw, since the colour is stored in each quad as it is made.
    font.colour = ColorF(1, 0, 0, 1);
    font.Draw(1.0f, u"a", PointF(0, 0), false, false, false);
    EXPECT_FLOAT_EQ(font.ImmediateBatches()[0][0].color.g, 0);
    EXPECT_FLOAT_EQ(font.ImmediateBatches()[0][0].color.r, 1);
}

TEST_F(FontTest, LoadFontsFromTheDataTree) {
    TempDir dir;
    dir.Write("data/fonts/small.fnt", kFontText);
    dir.Write("save/.keep", "");
    FileSystemInstance.Init(dir.File("data/"), dir.File("save/"));
    // Only small.fnt exists on disk. The other two still take their slots with no glyphs, so a
    // font's index matches its place in this list of names.
    LoadFonts({"small.fnt", "missing.fnt", "big_ja_66.fnt"});
    ASSERT_EQ(FontList.size(), 3u);
    EXPECT_EQ(CurrentFontIndex, 0);
    EXPECT_TRUE(FontsLoaded);
    // No big_ja_66.fnt was written, so the flag must come from the name and not from the file's
    // content.
    EXPECT_TRUE(FontIsJa66);
    EXPECT_EQ(GetFont(0)->GlyphCount(), 2u);
    EXPECT_EQ(GetFont(1)->GlyphCount(), 0u);
    float width = 0;
    float height = 0;
    GetFont(1)->Measure(1.0f, u"ab", width, height);
    // A font whose file is missing measures zero instead of failing.
    EXPECT_FLOAT_EQ(width, 0);
}

TEST_F(FontTest, APageLoadsAtItsFirstDrawAndOnlyAsFarDownAsItsGlyphsReach) {
    TempDir dir;
    dir.Write("data/testfont.png",
              EncodePNG({64, 32, PNG_COLOR_TYPE_RGBA, 8, false, PatternRGBA(64, 32), {}, {}}));
    dir.Write("save/.keep", "");
    FileSystemInstance.Init(dir.File("data/"), dir.File("save/"));
    PreloadImageNames();
    // The heights expected below, 15 and 31, are not powers of two, so the renderer has to accept
    // such sizes.
    renderer->npot = true;
    Font paged;
    paged.Parse(kFontText);
    Texture* page = paged.Pages()[0];
    ASSERT_NE(page, nullptr);
    // Parsing reads no pixels; b reaches down to row 14, and one row more is kept for filtering.
    EXPECT_EQ(renderer->CountCalls("CreateTexture"), 0);
    EXPECT_EQ(page->usedRows, 15);
    paged.Draw(1.0f, u"b", PointF(0, 0), false, false, false);
    // A rendererId of -1 means that no texture is uploaded for the page.
    ASSERT_NE(page->rendererId, -1);
    EXPECT_EQ(renderer->textures[page->rendererId].height, 15);
    // The glyph's edges land on the same texel rows of the shorter texture.
    const RendererCall* draw = renderer->LastCall("DrawTriangles");
    ASSERT_NE(draw, nullptr);
    float top = 1.0f, bottom = 0.0f;
    for (const Vertex& v : draw->vertices) {
        top = std::min(top, v.v);
        bottom = std::max(bottom, v.v);
    }
    // The v coordinates refer to the uploaded 15 rows and no longer to the 32 of the font text.
    // Multiplying by 15 turns them back into texel rows: the bottom of b is at 14/15, which is row
    // 14.
    EXPECT_FLOAT_EQ(top * 15.0f, 0.0f);
    EXPECT_FLOAT_EQ(bottom * 15.0f, 14.0f);
    // A second font reaching further down gets the page uploaded again, deep enough.
    Font deeper;
    deeper.Parse(std::string(kFontText) +
                 "char id=99 x=20 y=10 width=8 height=20 xoffset=0 yoffset=0 xadvance=9 page=0\n");
    // The new glyph ends at row 10 + 20 = 30, plus one row for filtering. It is ASCII, so Parse
    // asks for it straight away.
    EXPECT_EQ(page->usedRows, 31);
    // The shorter upload is dropped already by Parse; the deeper one is made by the next draw.
    EXPECT_EQ(page->rendererId, -1);
    deeper.Draw(1.0f, u"c", PointF(0, 0), false, false, false);
    ASSERT_NE(page->rendererId, -1);
    EXPECT_EQ(renderer->textures[page->rendererId].height, 31);
    DestroyTextures();
}

TEST_F(FontTest, APageHoldsTheAsciiRowsUntilAGlyphBelowThemIsDrawn) {
    TempDir dir;
    dir.Write("data/testfont.png",
              EncodePNG({64, 32, PNG_COLOR_TYPE_RGBA, 8, false, PatternRGBA(64, 32), {}, {}}));
    dir.Write("save/.keep", "");
    FileSystemInstance.Init(dir.File("data/"), dir.File("save/"));
    PreloadImageNames();
    renderer->npot = true;
    Font accented;
    // An e with an acute accent, packed below the ASCII glyphs down to row 26.
    accented.Parse(std::string(kFontText) +
                   "char id=233 x=30 y=16 width=8 height=10 xoffset=0 yoffset=0 xadvance=9 page=0\n");
    Texture* page = accented.Pages()[0];
    ASSERT_NE(page, nullptr);
    // Parse asks for the ASCII glyphs only, b's 14 rows plus one, although the accented glyph
    // reaches row 26.
    EXPECT_EQ(page->usedRows, 15);
    accented.Draw(1.0f, u"ab", PointF(0, 0), false, false, false);
    ASSERT_NE(page->rendererId, -1);
    EXPECT_EQ(renderer->textures[page->rendererId].height, 15);
    EXPECT_EQ(renderer->CountCalls("CreateTexture"), 1);

    // The accented glyph brings the rest of the page, once; its texels land where they were.
    accented.Draw(1.0f, u"b\u00e9", PointF(0, 0), false, false, false);
    ASSERT_NE(page->rendererId, -1);
    // The first draw that uses the accented glyph raises this to 16 + 10 + 1 = 27 and uploads the
    // page again.
    EXPECT_EQ(page->usedRows, 27);
    EXPECT_EQ(renderer->textures[page->rendererId].height, 27);
    EXPECT_EQ(renderer->CountCalls("CreateTexture"), 2);
    const RendererCall* draw = renderer->LastCall("DrawTriangles");
    ASSERT_NE(draw, nullptr);
    float bottom = 0.0f;
    for (const Vertex& v : draw->vertices) bottom = std::max(bottom, v.v);
    EXPECT_FLOAT_EQ(bottom * 27.0f, 26.0f);
    accented.Draw(1.0f, u"a\u00e9b", PointF(0, 0), false, false, false);
    // The page is deep enough by now, so drawing the accent once more uploads nothing.
    EXPECT_EQ(renderer->CountCalls("CreateTexture"), 2);
    DestroyTextures();
}

// A font without ASCII glyphs asks for its whole reach at once.
TEST_F(FontTest, APageWithoutAsciiGlyphsIsAskedForWhole) {
    Texture* texture = GetOrCreateTexture("testfont.png");
    Font other;
    other.Parse(
        "common lineHeight=20 base=16 scaleW=64 scaleH=32 pages=1\n"
        "page id=0 file=\"testfont.png\"\n"
        "char id=1072 x=0 y=0 width=9 height=12 xoffset=0 yoffset=0 xadvance=10 page=0\n"
        "char id=1073 x=10 y=8 width=8 height=14 xoffset=0 yoffset=0 xadvance=9 page=0\n");
    // The font gets the very texture that was created under the same file name beforehand.
    ASSERT_EQ(other.Pages()[0], texture);
    // The lower glyph ends at row 8 + 14 = 22, plus one row for filtering. No image is on disk
    // here; the rows are settled by Parse alone.
    EXPECT_EQ(texture->usedRows, 23);
    DestroyTextures();
}

TEST_F(FontTest, ASweepFreesThePagesNoFontDrewSinceItStarted) {
    // A page is kept if at least one font on it drew after the sweep began. The case named own
    // also draws the first font on the shared page, which is why both pages are expected to stay.
    struct Case {
        const char* drawnFont;  // which of the three fonts draws after the sweep starts
        bool sharedKept, ownKept;
    } cases[] = {{"shared", true, false}, {"own", true, true}, {"none", false, false}};
    for (const Case& c : cases) {
        Texture* shared = GetOrCreateTexture("shared.png");
        Texture* own = GetOrCreateTexture("own.png");
        auto fontOn = [](const char* file) {
            auto font = std::make_unique<Font>();
            font->Parse("common lineHeight=20 base=16 scaleW=64 scaleH=32 pages=1\npage id=0 file=\"" +
                        std::string(file) + "\"\nchar id=97 x=0 y=0 width=9 height=12 page=0\n");
            return font;
        };
        FontList.push_back(fontOn("shared.png"));
        FontList.push_back(fontOn("shared.png"));
        FontList.push_back(fontOn("own.png"));
        uint8_t pixels[16] = {};
        // Gives both pages an uploaded 2 x 2 texture by hand, so that there is something to free
        // without any image files.
        for (Texture* page : {shared, own})
            page->rendererId =
                renderer->CreateTexture(2, 2, pixels, PixelFormat::RGBA, TextureWrap::Clamp, false);
        // Drawn before the sweep counts for nothing.
        for (const auto& font : FontList) font->Draw(1.0f, u"a", PointF(0, 0), false, false, false);
        StartFontPageSweep();
        std::string drawn = c.drawnFont;
        // The second of the two fonts on the shared page, or the font on the page of its own.
        if (drawn == "shared") FontList[1]->Draw(1.0f, u"a", PointF(0, 0), false, false, false);
        if (drawn == "own") FontList[2]->Draw(1.0f, u"a", PointF(0, 0), false, false, false);
        if (drawn == "own") FontList[0]->Draw(1.0f, u"a", PointF(0, 0), false, false, false);
        // Frees the uploaded texture and sets rendererId to -1. The Texture object itself remains,
        // so both pointers can still be read below.
        FreeFontPagesNotDrawnSinceSweep();
        EXPECT_EQ(shared->rendererId != -1, c.sharedKept) << c.drawnFont;
        EXPECT_EQ(own->rendererId != -1, c.ownKept) << c.drawnFont;
        // The fonts point to the page textures, so they go first. Clearing both here gives the
        // next case new pages and puts its fonts at indices 0 to 2 again.
        DestroyFonts();
        DestroyTextures();
    }
}

}  // namespace
