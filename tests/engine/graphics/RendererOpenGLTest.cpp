/*
 * Draws small scenes into a 64 x 64 window on a virtual X server and reads the pixels back, so
 * each expectation is about what reached the screen. The fixture starts the server and SDL once
 * for the suite, while each test gets its own renderer, an initialised graphics layer and a frame
 * cleared to black. Some tests make textures straight through the renderer and wrap the returned
 * id in a hand-built record; the font test goes through the file system and the texture manager
 * instead. The last two tests draw the same scene twice, with a shortcut on and with it forced
 * off, and demand equal bytes. The switches that force a path are static or global, so they have
 * to be put back between tests.
 */
#include "engine/graphics/RendererOpenGL.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>

#include "engine/core/FileSystem.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/ImageDecoder.h"
#include "engine/graphics/Overdraw.h"
#include "engine/graphics/Texture.h"
#include "engine/graphics/TextureManager.h"
#include "tests/engine/graphics/ImageFixtures.h"
#include "tests/support/GLTestContext.h"
#include "tests/support/TempDir.h"
#include "tests/support/Xvfb.h"

namespace {

constexpr int Side = 64;

struct Rgba {
    int r, g, b, a;
};

// The server and the SDL video start are shared by the suite, but googletest builds a new fixture
// object for every test, so the renderer member is fresh each time.
class RendererOpenGLTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        server = new SharedXvfb();
        // If the server did not come up, SDL_Init is not called at all. The result is only stored
        // here; SetUp asserts it, so every test reports the failure itself.
        sdlUp = server->Ok() && SDL_Init(SDL_INIT_VIDEO) == 0;
    }
    static void TearDownTestSuite() {
        // No SDL_Quit: it unloads the GL driver, whose leaks then escape the suppressions.
        delete server;
        server = nullptr;
    }
    void SetUp() override {
        ASSERT_TRUE(sdlUp) << SDL_GetError();
        // The pointer aims into this fixture object, which is destroyed after TearDown. TearDown
        // must therefore clear it, or the next test would begin with a dangling renderer.
        ActiveRenderer = &renderer;
        ResetGraphicsStartValues();
        ASSERT_TRUE(InitGraphics());
        RendererOpenGL::ForceNoNPOT(false);
        BeginFrame();
    }
    // googletest runs this even after a failed ASSERT has left a test halfway, so a switch that a
    // test turned on does not leak into the next one.
    void TearDown() override {
        RendererOpenGL::ForceNoNPOT(false);
        RendererOpenGL::ForceFullFill(false);
        ForceDrawHidden(false);
        ActiveRenderer = nullptr;
        ResetGraphicsStartValues();
    }
    // What the frame renderer does before the scene draws.
    void BeginFrame() { renderer.StartFrame(ColorF(0, 0, 0, 1)); }
    // x and y count from the top left corner of the window. The four bytes come back in the order
    // red, green, blue, alpha, and the indexing relies on the read having filled all four.
    Rgba PixelAt(int x, int y) {
        std::vector<uint8_t> pixel;
        renderer.ReadScreenPixels(x, y, 1, 1, pixel);
        return {pixel[0], pixel[1], pixel[2], pixel[3]};
    }
    // The alpha in want is not compared. The default tolerance of 2 leaves room for rounding in
    // the conversion between float colours and bytes; blended colours are rounded more often, and
    // their tests pass 3.
    void ExpectPixel(int x, int y, Rgba want, int tolerance = 2) {
        Rgba got = PixelAt(x, y);
        EXPECT_NEAR(got.r, want.r, tolerance) << "at " << x << "," << y;
        EXPECT_NEAR(got.g, want.g, tolerance) << "at " << x << "," << y;
        EXPECT_NEAR(got.b, want.b, tolerance) << "at " << x << "," << y;
    }
    // A texture record for pixels uploaded straight to the renderer.
    Texture MakeTexture(int imageWidth, int imageHeight, int textureWidth, int textureHeight, int id) {
        Texture texture("test.png");
        texture.imageWidth = imageWidth;
        texture.imageHeight = imageHeight;
        texture.textureWidth = textureWidth;
        texture.textureHeight = textureHeight;
        texture.rendererId = id;
        // This has to follow the four sizes, since the uv scale is the image size over the texture
        // size: a 5 x 3 image in an 8 x 8 texture gets 0.625 and 0.375.
        texture.UpdateUV();
        return texture;
    }
    // Each texel of an RGB pattern is where a 1:1 draw at (x, y) puts it: no shear, no offset.
    void ExpectPattern(int x, int y, int width, int height, const std::vector<uint8_t>& rgb) {
        for (int j = 0; j < height; ++j) {
            for (int i = 0; i < width; ++i) {
                // Rows are tightly packed, three bytes per texel. In a pattern 5 wide, texel (2,
                // 1) starts at byte (1 * 5 + 2) * 3 = 21.
                const uint8_t* texel = &rgb[(static_cast<size_t>(j) * width + i) * 3];
                ExpectPixel(x + i, y + j, {texel[0], texel[1], texel[2], 255});
            }
        }
    }

    // Owned by the suite: created in SetUpTestSuite and deleted in TearDownTestSuite.
    static SharedXvfb* server;
    static bool sdlUp;
    WindowRenderer renderer{Side, Side, "test"};
};

SharedXvfb* RendererOpenGLTest::server = nullptr;
bool RendererOpenGLTest::sdlUp = false;

// Means the whole image, not the whole texture. When the texture is padded, the record's uv scale
// keeps the padding out of the draw.
const RectF FullUv(0, 0, 1, 1);

// Returns tightly packed RGB in which each texel differs from its neighbours to the side, above
// and below, so a shift by one texel or one row changes the colours that are read back.
std::vector<uint8_t> StrongColours(int width, int height) {
    static const uint8_t kColours[][3] = {{255, 0, 0},   {0, 255, 0},   {0, 0, 255},     {255, 255, 0},
                                          {0, 255, 255}, {255, 0, 255}, {255, 255, 255}, {128, 64, 0}};
    std::vector<uint8_t> out;
    for (int j = 0; j < height; ++j) {
        for (int i = 0; i < width; ++i) {
            // Each row starts three colours further on than the one above: row 0 begins with red,
            // row 1 with yellow (index 3) and row 2 with white (index 6).
            const uint8_t* c = kColours[(i + j * 3) % 8];
            out.insert(out.end(), c, c + 3);
        }
    }
    return out;
}

}  // namespace

TEST_F(RendererOpenGLTest, AFontPageCutToItsGlyphRowsDrawsTheSameText) {
    // A 32 x 64 page whose two glyphs, soft-edged and two-coloured, fill only its top 13 rows.
    std::vector<uint8_t> page(32 * 64 * 4, 0);
    for (int y = 0; y < 13; ++y)
        for (int x = 0; x < 32; ++x) {
            uint8_t* p = &page[size_t(y * 32 + x) * 4];
            // The three colour ramps stay inside a byte over the 32 x 13 area: red ends at 226,
            // green goes down to 92 and blue reaches 239. Only alpha wraps round, which gives the
            // uneven soft coverage.
            p[0] = uint8_t(40 + x * 6);
            p[1] = uint8_t(200 - y * 9);
            p[2] = uint8_t(x * 5 + y * 7);
            p[3] = uint8_t((x * 37 + y * 91) % 256);
        }
    // Destroys the textures on every way out, including a failed ASSERT. It is declared first, so
    // it is destroyed last: the font that points at the page goes before it, and ActiveRenderer is
    // still set because TearDown has not run yet.
    struct Cleanup {
        ~Cleanup() { DestroyTextures(); }
    } cleanup;
    TempDir dir;
    dir.Write("data/page.png", EncodePNG({32, 64, PNG_COLOR_TYPE_RGBA, 8, false, page, {}, {}}));
    dir.Write("save/.keep", "");
    FileSystemInstance.Init(dir.File("data/"), dir.File("save/"));
    // The names are registered after the page is written and the folders are set, and before the
    // font is parsed, so that the font can find its page by name.
    PreloadImageNames();
    const std::string text =
        "common lineHeight=14 base=12 scaleW=32 scaleH=64 pages=1\n"
        "page id=0 file=\"page.png\"\n"
        "char id=65 x=1 y=1 width=14 height=11 xoffset=0 yoffset=0 xadvance=15 page=0\n"
        "char id=66 x=16 y=0 width=15 height=12 xoffset=0 yoffset=1 xadvance=16 page=0\n";
    auto drawAll = [&](Font& font) {
        BeginFrame();
        for (float scale : {1.0f, 0.7f, 2.3f})
            font.Draw(scale, u"ABAB", PointF(1, scale * 9), false, false, false);
        std::vector<uint8_t> pixels;
        renderer.ReadScreenPixels(0, 0, Side, Side, pixels);
        return pixels;
    };
    Font cut;
    cut.Parse(text);
    Texture* texture = cut.Pages()[0];
    ASSERT_NE(texture, nullptr);
    std::vector<uint8_t> shortPage = drawAll(cut);
    // The glyphs end before row 12 (1 + 11 for A, 0 + 12 for B), and the page is expected to keep
    // one row more. Filtering at the lower edge of a glyph can read that row.
    ASSERT_EQ(texture->textureHeight, 13);
    // The same page uploaded whole.
    renderer.DeleteTexture(texture);
    // Zero stands for the whole image. The texture was deleted just before, so the next draw has
    // to load the page again and picks up the new value.
    texture->usedRows = 0;
    std::vector<uint8_t> wholePage = drawAll(cut);
    ASSERT_EQ(texture->textureHeight, 64);
    ASSERT_EQ(shortPage.size(), wholePage.size());
    int differing = 0, largest = 0, lit = 0;
    for (size_t i = 0; i < shortPage.size(); ++i) {
        // Counts colour bytes rather than pixels and leaves out alpha, which would otherwise count
        // as lit on an empty screen. The limit below is thus 2048 of 12288 colour bytes.
        if (i % 4 != 3 && wholePage[i] > 16) ++lit;
        int difference = std::abs(int(shortPage[i]) - int(wholePage[i]));
        if (difference) ++differing;
        largest = std::max(largest, difference);
    }
    // The text covers a good part of the screen, and the rows below the glyphs matter.
    EXPECT_GT(lit, Side * Side / 2);
    EXPECT_LE(largest, 1);
    EXPECT_LE(differing, 8) << "of " << shortPage.size() / 4 << " pixels";
}

// Pins down the pixel rule for untextured rectangles: the left and top edges are inside, the right
// and bottom edges outside. A 16 x 8 rectangle covers columns 0 to 15 and rows 0 to 7.
TEST_F(RendererOpenGLTest, ColouredQuadAtTheTopLeft) {
    SetTexture(nullptr);
    DrawRect(RectF(0, 0, 16, 8), FullUv, ColorF(1, 0, 0, 1), 2.0f);
    ExpectPixel(0, 0, {255, 0, 0, 255});
    ExpectPixel(15, 7, {255, 0, 0, 255});
    ExpectPixel(16, 0, {0, 0, 0, 255});
    ExpectPixel(0, 8, {0, 0, 0, 255});
    // The bottom left corner must stay black. If y were counted from the bottom, as OpenGL does,
    // the rectangle would land here.
    ExpectPixel(0, Side - 1, {0, 0, 0, 255});
}

TEST_F(RendererOpenGLTest, BlendedTexturedQuad) {
    SetTexture(nullptr);
    DrawRect(RectF(0, 0, 16, 16), FullUv, ColorF(0, 0, 1, 1), 2.0f);
    std::vector<uint8_t> white(8 * 8 * 4, 255);
    // Only every fourth byte, the alpha, is lowered; the colour stays white.
    for (size_t i = 3; i < white.size(); i += 4) white[i] = 128;
    int id = renderer.CreateTexture(8, 8, white.data(), PixelFormat::RGBA, TextureWrap::Clamp, false);
    Texture texture = MakeTexture(8, 8, 8, 8, id);
    SetTexture(&texture);
    DrawRect(RectF(0, 0, 16, 16), FullUv, WhiteColor, 2.0f);
    // Alpha 128 is about 0.502, so white over blue gives 255 * 0.502 = 128 in red and green. Blue
    // gets 128 from the quad and 127 from what lies below, which makes 255 again.
    ExpectPixel(8, 8, {128, 128, 255, 255}, 3);
    // Additive blending of the same quad on black.
    ChangeBlendMode(BlendMode::Additive);
    DrawRect(RectF(32, 0, 48, 16), FullUv, WhiteColor, 2.0f);
    RestoreBlendMode();
    ExpectPixel(40, 8, {128, 128, 128, 255}, 3);
    // The record is a local variable, so it is taken out of use before the texture is deleted and
    // the record goes out of scope.
    SetTexture(nullptr);
    renderer.DeleteTexture(&texture);
    // Deleting resets the id in the record to -1, the value that stands for not loaded.
    EXPECT_EQ(texture.rendererId, -1);
}

TEST_F(RendererOpenGLTest, ScissoredQuad) {
    SetTexture(nullptr);
    // The rectangle is given by its corners, not by a size: columns 8 to 23 and rows 16 to 23 stay
    // open. The four black probes below each lie one pixel outside a different side.
    ChangeScissor(RectF(8, 16, 24, 24));
    DrawRect(RectF(0, 0, Side, Side), FullUv, ColorF(0, 1, 0, 1), 2.0f);
    RestoreScissor();
    ExpectPixel(8, 16, {0, 255, 0, 255});
    ExpectPixel(23, 23, {0, 255, 0, 255});
    ExpectPixel(7, 20, {0, 0, 0, 255});
    ExpectPixel(24, 20, {0, 0, 0, 255});
    ExpectPixel(12, 15, {0, 0, 0, 255});
    ExpectPixel(12, 24, {0, 0, 0, 255});
    // The scissor is off again.
    DrawRect(RectF(40, 40, 48, 48), FullUv, ColorF(0, 1, 0, 1), 2.0f);
    ExpectPixel(44, 44, {0, 255, 0, 255});
}

TEST_F(RendererOpenGLTest, RgbTextureFivePixelsWide) {
    // A row of five RGB texels is 15 bytes. OpenGL by default expects rows to start on multiples
    // of 4 bytes and would step 16, so the second row would be read one byte too late.
    std::vector<uint8_t> rgb = StrongColours(5, 3);
    int id = renderer.CreateTexture(5, 3, rgb.data(), PixelFormat::RGB, TextureWrap::Clamp, false);
    Texture texture = MakeTexture(5, 3, 5, 3, id);
    SetTexture(&texture);
    DrawRect(RectF(10, 20, 15, 23), FullUv, WhiteColor, 2.0f);
    ExpectPattern(10, 20, 5, 3, rgb);
    SetTexture(nullptr);
    renderer.DeleteTexture(&texture);
}

// 4444 rows of five texels are 10 bytes: packed to 4 bytes they would shear every row.
TEST_F(RendererOpenGLTest, Rgba4444TextureFivePixelsWide) {
    std::vector<uint8_t> rgb = StrongColours(5, 3);
    std::vector<uint16_t> words;
    std::vector<uint8_t> expected;
    for (size_t i = 0; i < rgb.size(); i += 3) {
        // Alpha sits in the lowest four bits, with red, green and blue above it at shifts 12, 8
        // and 4. The colour {128, 64, 0} has the nibbles 8, 4 and 0 and becomes 0x840F.
        uint16_t word = 0xF;  // opaque
        for (int c = 0; c < 3; ++c) {
            int nibble = rgb[i + size_t(c)] >> 4;
            word = uint16_t(word | (nibble << (12 - 4 * c)));
            // Multiplying by 17 spreads 0..15 over 0..255, as the pixel comes back from the
            // screen: 15 gives 255, 8 gives 136 and 4 gives 68.
            expected.push_back(uint8_t(nibble * 17));
        }
        words.push_back(word);
    }
    // Rows padded to 12 bytes would take 36 bytes, or 18 words, while the pattern itself has only
    // 15.
    words.resize(words.size() + 8);  // a wrongly padded read stays inside the buffer and fails the check
    int id = renderer.CreateTexture(5, 3, words.data(), PixelFormat::RGBA4444, TextureWrap::Clamp, false);
    Texture texture = MakeTexture(5, 3, 5, 3, id);
    SetTexture(&texture);
    DrawRect(RectF(20, 30, 25, 33), FullUv, WhiteColor, 2.0f);
    ExpectPattern(20, 30, 5, 3, expected);
    SetTexture(nullptr);
    renderer.DeleteTexture(&texture);
}

TEST_F(RendererOpenGLTest, PaddedPowerOfTwoPathWithoutNPOT) {
    EXPECT_TRUE(renderer.SupportsNPOT());
    // This has to be on before the PNG is decoded. The decoded buffer is passed on as 8 x 8
    // texels, so the decoder must already have padded the 5 x 3 image to that size.
    RendererOpenGL::ForceNoNPOT(true);
    EXPECT_FALSE(renderer.SupportsNPOT());
    std::vector<uint8_t> rgb = StrongColours(5, 3);
    std::string file = EncodePNG({5, 3, PNG_COLOR_TYPE_RGB, 8, false, rgb, {}, {}});
    int w = 0, h = 0;
    PixelFormat format;
    auto pixels = DecodePNG(reinterpret_cast<const uint8_t*>(file.data()), file.size(), w, h, format);
    ASSERT_TRUE(pixels);
    int id = renderer.CreateTexture(8, 8, pixels.get(), format, TextureWrap::Clamp, false);
    // The record keeps both sizes, and FullUv then maps to 5/8 by 3/8 of the texture. With 8 x 8
    // as the image size the padding would be squeezed into the rectangle too.
    Texture texture = MakeTexture(5, 3, 8, 8, id);
    SetTexture(&texture);
    DrawRect(RectF(30, 40, 35, 43), FullUv, WhiteColor, 2.0f);
    ExpectPattern(30, 40, 5, 3, rgb);
    SetTexture(nullptr);
    renderer.DeleteTexture(&texture);
}

TEST_F(RendererOpenGLTest, ScissorBoxFromTopLeftRectangle) {
    // The box for a 1024 x 768 client area, worked by the same rule on this window.
    SetTexture(nullptr);
    // OpenGL places the scissor box from the bottom left corner. Rows 50 to 59 of a window 64 high
    // therefore need a box that starts at 64 - 60 = 4 and is 10 high; without that flip the open
    // rows would be 4 to 13.
    ChangeScissor(RectF(4, 50, 12, 60));
    DrawRect(RectF(0, 0, Side, Side), FullUv, ColorF(1, 1, 1, 1), 2.0f);
    RestoreScissor();
    ExpectPixel(4, 50, {255, 255, 255, 255});
    ExpectPixel(4, 49, {0, 0, 0, 255});
    ExpectPixel(11, 59, {255, 255, 255, 255});
    ExpectPixel(11, 60, {0, 0, 0, 255});
}

TEST_F(RendererOpenGLTest, BlendModeTableEdges) {
    SetTexture(nullptr);
    const ColorF halfRed(1, 0, 0, 0.5f);
    DrawRect(RectF(0, 0, 32, 8), FullUv, ColorF(0, 0, 1, 1), 2.0f);
    // Mode 5 blends as mode 0.
    renderer.SetBlendMode(static_cast<BlendMode>(5));
    DrawRect(RectF(0, 0, 8, 8), FullUv, halfRed, 2.0f);
    // Mode 6 leaves the additive mode in place.
    renderer.SetBlendMode(BlendMode::Additive);
    renderer.SetBlendMode(static_cast<BlendMode>(6));
    DrawRect(RectF(16, 0, 24, 8), FullUv, halfRed, 2.0f);
    renderer.SetBlendMode(BlendMode::Alpha);
    ExpectPixel(4, 4, {128, 0, 127, 255}, 3);
    // Additive mode adds half of the red and keeps the blue at 255. If mode 6 had fallen back to
    // alpha blending, blue would be 127 as in the first quad.
    ExpectPixel(20, 4, {128, 0, 255, 255}, 3);
}

TEST_F(RendererOpenGLTest, AlphaTestGreaterOrEqualOneOver255) {
    SetTexture(nullptr);
    renderer.SetState(RenderFlag::AlphaTest, true);
    renderer.SetAlphaFunc(CompareFunc::GreaterEqual, 1);
    // With Copy a fragment that passes the test replaces the pixel whatever its alpha. Under alpha
    // blending, white at 1/255 would be nearly invisible and the two quads could not be told
    // apart.
    renderer.SetBlendMode(BlendMode::Copy);
    DrawRect(RectF(0, 0, 8, 8), FullUv, ColorF(1, 1, 1, 0.0f), 2.0f);
    DrawRect(RectF(8, 0, 16, 8), FullUv, ColorF(1, 1, 1, 1.0f / 255.0f), 2.0f);
    renderer.SetState(RenderFlag::AlphaTest, false);
    renderer.SetBlendMode(BlendMode::Alpha);
    // Alpha 0 is below the reference of 1 and is thrown away, so the cleared black stays. Alpha
    // 1/255 equals the reference and passes.
    ExpectPixel(4, 4, {0, 0, 0, 255});
    ExpectPixel(12, 4, {255, 255, 255, 255});
}

TEST_F(RendererOpenGLTest, UnknownPixelFormatGivesAnEmptyName) {
    // There are no pixels and no usable format, yet the call must still hand out a texture id of
    // its own: not -1, and a different one on each call.
    int first = renderer.CreateTexture(4, 4, nullptr, static_cast<PixelFormat>(7), TextureWrap::Clamp, false);
    int second =
        renderer.CreateTexture(4, 4, nullptr, static_cast<PixelFormat>(7), TextureWrap::Clamp, false);
    EXPECT_NE(first, -1);
    EXPECT_NE(first, second);
    // Drawing with it is untextured: the vertex colour alone.
    Texture texture = MakeTexture(4, 4, 4, 4, first);
    SetTexture(&texture);
    DrawRect(RectF(0, 0, 8, 8), FullUv, ColorF(0, 1, 0, 1), 2.0f);
    ExpectPixel(4, 4, {0, 255, 0, 255});
    SetTexture(nullptr);
}

TEST_F(RendererOpenGLTest, CopyScreenToTextureIsTopDown) {
    SetTexture(nullptr);
    DrawRect(RectF(0, 0, Side, Side / 2), FullUv, ColorF(1, 0, 0, 1), 2.0f);
    DrawRect(RectF(0, Side / 2, Side, Side), FullUv, ColorF(0, 0, 1, 1), 2.0f);
    // The unknown format gives an id without an image, which the copy then fills.
    int id =
        renderer.CreateTexture(Side, Side, nullptr, static_cast<PixelFormat>(7), TextureWrap::Clamp, false);
    renderer.CopyScreenToTexture(Side, Side, id, false);
    // Wipes the screen after the copy, so the colours read below can only come from the texture.
    renderer.Clear(ColorF(0, 0, 0, 1));
    Texture texture = MakeTexture(Side, Side, Side, Side, id);
    SetTexture(&texture);
    DrawRect(RectF(0, 0, Side, Side), FullUv, WhiteColor, 2.0f);
    SetTexture(nullptr);
    // Row 0 of the texture is the screen's top row, drawn at the top again.
    ExpectPixel(10, 10, {255, 0, 0, 255});
    // Rows 10 and 54 are far from the seam at row 32. A copy in OpenGL's own bottom-up row order
    // would swap the two colours.
    ExpectPixel(10, Side - 10, {0, 0, 255, 255});
}

// The cheaper fills (blending skipped for opaque sources, nearest sampling where texels sit on
// pixels) leave every pixel as the plain fill has it, and a texture sampled nearest once is
// filtered again when drawn stretched.
TEST_F(RendererOpenGLTest, FillShortcutsChangeNoPixel) {
    std::vector<uint8_t> rgb = StrongColours(16, 16);
    std::vector<uint8_t> full, half;
    // Builds two RGBA versions of the same pattern that differ only in alpha, 255 and 128, so a
    // case that fails points at the treatment of alpha and not at the colours.
    for (size_t i = 0; i < rgb.size(); i += 3) {
        for (std::vector<uint8_t>* out : {&full, &half}) out->insert(out->end(), &rgb[i], &rgb[i] + 3);
        full.push_back(255);
        half.push_back(128);
    }
    Texture rgbTexture =
        MakeTexture(16, 16, 16, 16,
                    renderer.CreateTexture(16, 16, rgb.data(), PixelFormat::RGB, TextureWrap::Clamp, false));
    Texture fullTexture = MakeTexture(
        16, 16, 16, 16,
        renderer.CreateTexture(16, 16, full.data(), PixelFormat::RGBA, TextureWrap::Clamp, false));
    Texture halfTexture = MakeTexture(
        16, 16, 16, 16,
        renderer.CreateTexture(16, 16, half.data(), PixelFormat::RGBA, TextureWrap::Clamp, false));
    struct Case {
        const char* what;
        // Null draws the rectangle in its plain colour, without a texture.
        Texture* texture;
        RectF rect;
        float angle;
        ColorF color;
        BlendMode mode;
    };
    // As large as the textures and on whole pixels, so each texel falls on exactly one pixel.
    // Moving it by half a pixel, stretching it or turning it breaks that match.
    const RectF square(8, 8, 24, 24);
    const ColorF halfWhite(1, 1, 1, 0.5f);
    // The rows sit on both sides of what the shortcuts depend on. A source is opaque only if the
    // texture and the colour both are, and skipping the blend is right only in modes where an
    // opaque source replaces what is below, which additive and multiply do not.
    const Case cases[] = {
        {"opaque RGB, 1:1", &rgbTexture, square, 0, WhiteColor, BlendMode::Alpha},
        {"opaque RGBA, 1:1", &fullTexture, square, 0, WhiteColor, BlendMode::AlphaAlt},
        {"opaque, half a pixel off", &rgbTexture, RectF(8.5f, 8, 24.5f, 24), 0, WhiteColor, BlendMode::Alpha},
        {"opaque, stretched", &rgbTexture, RectF(3, 5, 50, 41), 0, WhiteColor, BlendMode::Alpha},
        {"opaque, turned", &rgbTexture, RectF(8, 8, 40, 40), 30, WhiteColor, BlendMode::Alpha},
        {"half alpha texture, 1:1", &halfTexture, square, 0, WhiteColor, BlendMode::Alpha},
        {"opaque texture, half alpha colour", &rgbTexture, square, 0, halfWhite, BlendMode::Alpha},
        {"opaque, tinted", &rgbTexture, square, 0, ColorF(0.5f, 1, 0.25f, 1), BlendMode::Alpha},
        {"opaque, premultiplied", &fullTexture, square, 0, WhiteColor, BlendMode::Premultiplied},
        {"half alpha, premultiplied", &halfTexture, square, 0, WhiteColor, BlendMode::Premultiplied},
        {"half alpha, copied", &halfTexture, RectF(3, 5, 50, 41), 0, WhiteColor, BlendMode::Copy},
        {"opaque, additive", &rgbTexture, square, 0, WhiteColor, BlendMode::Additive},
        {"opaque, multiplied", &rgbTexture, square, 0, WhiteColor, BlendMode::Multiply},
        {"untextured, opaque", nullptr, square, 0, ColorF(0.2f, 0.4f, 0.6f, 1), BlendMode::Alpha},
        {"untextured, half alpha", nullptr, square, 0, ColorF(0.2f, 0.4f, 0.6f, 0.5f), BlendMode::Alpha},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> frames[2];
        for (int plain = 0; plain < 2; ++plain) {
            // Pass 0 uses the shortcuts and pass 1 fills the plain way, so frames[0] is the one
            // being tested.
            RendererOpenGL::ForceFullFill(plain == 1);
            BeginFrame();
            // Something to blend over: the pattern stretched, half transparent, over the whole screen.
            SetTexture(&rgbTexture);
            DrawRect(RectF(0, 0, Side, Side), FullUv, ColorF(1, 1, 1, 0.75f), 2.0f);
            // Changed only after the backdrop, which is thereby drawn in the default mode in both
            // passes.
            ChangeBlendMode(c.mode);
            SetTexture(c.texture);
            DrawRotatedRect(c.rect, c.angle, FullUv, c.color);
            RestoreBlendMode();
            renderer.ReadScreenPixels(0, 0, Side, Side, frames[plain]);
        }
        ASSERT_EQ(frames[0].size(), frames[1].size()) << c.what;
        size_t differing = 0;
        // Adds one for each unequal byte, alpha included. No tolerance applies, since the
        // shortcuts must not even change the rounding.
        for (size_t i = 0; i < frames[0].size(); ++i) differing += frames[0][i] != frames[1][i];
        EXPECT_EQ(differing, 0u) << c.what;
    }
    SetTexture(nullptr);
    for (Texture* texture : {&rgbTexture, &fullTexture, &halfTexture}) renderer.DeleteTexture(texture);
}

// Layers left out where a later picture is solid: a hill of 32 x 16, see-through above and solid
// from its row 6, and a block of 16 x 16, solid inside a half-transparent rim, over a stretched
// backdrop, one to one, off the pixel grid, stretched and shrunk. The frames equal the ones drawn
// with every layer whole, byte for byte.
TEST_F(RendererOpenGLTest, HiddenLayersLeftOutChangeNoPixel) {
    std::vector<uint8_t> rgb = StrongColours(32, 16);
    std::vector<uint8_t> hill, block;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 32; ++x) {
            const uint8_t* c = &rgb[(static_cast<size_t>(y) * 32 + x) * 3];
            // Above row 6 the alpha runs through 0, 100 and 200 along the diagonals, so no texel
            // there is solid and the solid block is exactly rows 6 to 15.
            hill.insert(hill.end(),
                        {c[0], c[1], c[2], static_cast<uint8_t>(y >= 6 ? 255 : (x + y) % 3 * 100)});
            if (x >= 16) continue;
            // Solid in columns 3 to 12 and rows 2 to 13, which leaves a rim three texels wide at
            // the sides and two at the top and bottom.
            bool solid = x >= 3 && x < 13 && y >= 2 && y < 14;
            // The channels are rotated, so most of the block differs from the hill and a layer
            // missing below or above it shows up.
            block.insert(block.end(), {c[2], c[0], c[1], static_cast<uint8_t>(solid ? 255 : 100)});
        }
    }
    Texture backdrop =
        MakeTexture(32, 16, 32, 16,
                    renderer.CreateTexture(32, 16, rgb.data(), PixelFormat::RGB, TextureWrap::Clamp, false));
    Texture hillTexture = MakeTexture(
        32, 16, 32, 16,
        renderer.CreateTexture(32, 16, hill.data(), PixelFormat::RGBA, TextureWrap::Clamp, false));
    Texture blockTexture = MakeTexture(
        16, 16, 16, 16,
        renderer.CreateTexture(16, 16, block.data(), PixelFormat::RGBA, TextureWrap::Clamp, false));
    // Set by hand because these pixels never went through the loader. The fourth argument is the
    // row length in bytes. With empty areas nothing would be hidden and the comparison would prove
    // nothing.
    hillTexture.opaqueArea = LargestOpaqueArea(hill.data(), 32, 16, 32 * 4, PixelFormat::RGBA);
    blockTexture.opaqueArea = LargestOpaqueArea(block.data(), 16, 16, 16 * 4, PixelFormat::RGBA);
    ASSERT_EQ(hillTexture.opaqueArea.y1, 6);
    struct Case {
        const char* what;
        RectF hill;
        RectF block;
        BlendMode mode;
    };
    const Case cases[] = {
        {"one to one", RectF(16, 48, 48, 64), RectF(20, 30, 36, 46), BlendMode::Alpha},
        {"the hill across the screen", RectF(0, 32, 64, 64), RectF(8, 8, 24, 24), BlendMode::Alpha},
        {"off the pixel grid", RectF(3.5f, 40.25f, 35.5f, 56.25f), RectF(30.3f, 20.7f, 46.3f, 36.7f),
         BlendMode::Alpha},
        {"stretched", RectF(-7, 20, 70, 61), RectF(10, 5, 50.5f, 41), BlendMode::AlphaAlt},
        {"shrunk", RectF(30, 50, 51, 60.5f), RectF(5, 5, 15.5f, 14), BlendMode::Alpha},
        {"premultiplied", RectF(0, 40, 64, 72), RectF(12, 12, 44, 44), BlendMode::Premultiplied},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> frames[2];
        // Counts over both passes. Two is right only if the whole pass leaves both rectangles
        // empty and the clipped pass fills both.
        size_t hiddenParts = 0;
        // Drawn whole first, then with the hidden parts left out.
        for (int clipped = 0; clipped < 2; ++clipped) {
            ForceDrawHidden(clipped == 0);
            BeginFrame();
            ChangeBlendMode(c.mode);
            // Each list holds what is drawn later than its layer: the block covers the hill, and
            // the block and the hill cover the backdrop. The block is on top and has no list.
            std::vector<PixelRect> overHill(1), overBackdrop(2);
            HiddenUnder(&blockTexture, c.block, overHill[0]);
            // Copied only after the line above has filled it in, so the block is worked out once
            // and used for both layers below it.
            overBackdrop[0] = overHill[0];
            HiddenUnder(&hillTexture, c.hill, overBackdrop[1]);
            for (const PixelRect& part : overBackdrop) hiddenParts += part.IsEmpty() ? 0 : 1;
            const RectF screen(0, 0, Side, Side);
            // The callback draws the complete picture with its full uv range; what gets left out
            // is decided by the list. That keeps the texel positions the same as in the whole
            // pass, which equality to the byte depends on.
            DrawUncovered(screen, overBackdrop, [&] {
                SetTexture(&backdrop);
                DrawRect(screen, FullUv, WhiteColor, 2.0f);
            });
            DrawUncovered(c.hill, overHill, [&] {
                SetTexture(&hillTexture);
                DrawRect(c.hill, FullUv, WhiteColor, 2.0f);
            });
            SetTexture(&blockTexture);
            DrawRect(c.block, FullUv, WhiteColor, 2.0f);
            RestoreBlendMode();
            renderer.ReadScreenPixels(0, 0, Side, Side, frames[clipped]);
        }
        // The case leaves something out at all: both pictures hide pixels.
        EXPECT_EQ(hiddenParts, 2u) << c.what;
        ASSERT_EQ(frames[0].size(), frames[1].size()) << c.what;
        size_t differing = 0;
        for (size_t i = 0; i < frames[0].size(); ++i) differing += frames[0][i] != frames[1][i];
        EXPECT_EQ(differing, 0u) << c.what;
    }
    ForceDrawHidden(false);
    SetTexture(nullptr);
    for (Texture* texture : {&backdrop, &hillTexture, &blockTexture}) renderer.DeleteTexture(texture);
}
