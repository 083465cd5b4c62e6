// Draws a line of text through the OpenGL renderer on a private X server and reads the pixels
// back: the lit pixels must sit where the font's measurement says.
#include <GL/gl.h>
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/graphics/Font.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/RendererOpenGL.h"
#include "engine/graphics/Texture.h"
#include "engine/graphics/TextureManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/GUIElementList.h"
#include "tests/support/GLTestContext.h"
#include "tests/support/Xvfb.h"

namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 96;

// A 32 x 16 page: glyph "A" is a solid 6 x 10 block at (1, 1), glyph "B" a solid 4 x 8 block at
// (9, 1); everything else is transparent.
std::vector<uint8_t> MakePage() {
    std::vector<uint8_t> pixels(32 * 16 * 4, 0);
    auto fill = [&](int x0, int y0, int w, int h) {
        for (int y = y0; y < y0 + h; ++y) {
            for (int x = x0; x < x0 + w; ++x) {
                for (int c = 0; c < 4; ++c) pixels[(y * 32 + x) * 4 + c] = 255;
            }
        }
    };
    fill(1, 1, 6, 10);
    fill(9, 1, 4, 8);
    return pixels;
}

const char kFontText[] =
    "info face=\"Blocks\" size=12 spacing=2,2 outline=0\n"
    "common lineHeight=12 base=10 scaleW=32 scaleH=16 pages=1\n"
    "page id=0 file=\"blocks.png\"\n"
    "char id=65 x=1 y=1 width=6 height=10 xoffset=0 yoffset=1 xadvance=7 page=0\n"
    "char id=66 x=9 y=1 width=4 height=8 xoffset=0 yoffset=3 xadvance=5 page=0\n"
    "kerning first=65 second=66 amount=-1\n";

struct LitBox {
    int left = kWidth, top = kHeight, right = -1, bottom = -1;
};

// Rows come bottom-up from GL; the box is in screen pixels, top-down, right and bottom inclusive.
LitBox FindLitPixels() {
    std::vector<uint8_t> pixels(kWidth * kHeight * 4);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    LitBox box;
    for (int row = 0; row < kHeight; ++row) {
        for (int x = 0; x < kWidth; ++x) {
            if (pixels[(row * kWidth + x) * 4 + 1] < 128) continue;
            int y = kHeight - 1 - row;
            box.left = std::min(box.left, x);
            box.right = std::max(box.right, x);
            box.top = std::min(box.top, y);
            box.bottom = std::max(box.bottom, y);
        }
    }
    return box;
}

// One SDL video start per process, on the program's shared X server: SDL keeps its display
// connection until SDL_Quit, which is never called (it unloads the X and GL libraries, and their
// leak reports would then name no module that the suppressions can match).
bool StartDisplay() {
    static SharedXvfb xvfb;
    static bool started = xvfb.Ok() && SDL_Init(SDL_INIT_VIDEO) == 0;
    return started;
}

class TextScreenshotTest : public testing::Test {
protected:
    void SetUp() override {
        if (!StartDisplay()) GTEST_SKIP() << "no X server for SDL: " << SDL_GetError();
        SetRendererFactory([]() -> std::unique_ptr<Renderer> {
            return std::make_unique<WindowRenderer>(kWidth, kHeight, "text");
        });
        CreateRenderer();
        ASSERT_TRUE(InitGraphics()) << SDL_GetError();
        UploadPage();
        FontList.push_back(std::make_unique<Font>());
        FontList.back()->Parse(kFontText);
        CurrentFontIndex = 0;
        FontsLoaded = true;
        ActiveRenderer->Clear(ColorF(0, 0, 0, 1));
    }
    void TearDown() override {
        DestroyFonts();
        DestroyTextures();
        DestroyRenderer();
        SetRendererFactory(nullptr);
    }
    void UploadPage() {
        Texture* page = GetOrCreateTexture("blocks.png");
        std::vector<uint8_t> pixels = MakePage();
        page->imageWidth = page->textureWidth = 32;
        page->imageHeight = page->textureHeight = 16;
        page->rendererId = ActiveRenderer->CreateTexture(32, 16, pixels.data(), PixelFormat::RGBA,
                                                         TextureWrap::Clamp, false);
    }
};

TEST_F(TextScreenshotTest, TextLineLandsWhereTheMeasurementSays) {
    float width = 0;
    float height = 0;
    MeasureText(2.0f, u"AB", width, height);
    // (7 + 2 - 1) x 2 for A, then B's width 4 x 2.
    ASSERT_FLOAT_EQ(width, 24);
    ASSERT_FLOAT_EQ(height, 24);
    DrawText(2.0f, u"AB", PointF(40, 20), false, false);
    LitBox box = FindLitPixels();
    EXPECT_EQ(box.left, 40);
    EXPECT_EQ(box.right, 40 + static_cast<int>(width) - 1);
    // A starts one unit down, B ends at 3 + 8 units: both inside the measured line.
    EXPECT_EQ(box.top, 20 + 1 * 2);
    EXPECT_EQ(box.bottom, 20 + 11 * 2 - 1);
    EXPECT_LE(box.bottom, 20 + static_cast<int>(height) - 1);
}

TEST_F(TextScreenshotTest, CentredLabelOfAButtonIsCentred) {
    auto* button = new ButtonWithText(PointF(80, 48), PointF(100, 40), nullptr, nullptr);
    GUIElementList::Add(button);
    button->label = u"AB";
    button->textScale = 2.0f;
    button->Draw();
    LitBox box = FindLitPixels();
    // The line, 24 wide and 24 high, centred on the button.
    EXPECT_EQ(box.left, 80 - 12);
    EXPECT_EQ(box.right, 80 + 12 - 1);
    EXPECT_EQ(box.top, 48 - 12 + 2);
    EXPECT_EQ(box.bottom, 48 - 12 + 22 - 1);
    GUIElementList::DeleteAll();
}

}  // namespace
