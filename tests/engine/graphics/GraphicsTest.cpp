/*
 * Drives the drawing functions against a NullRenderer, which records the calls it receives, and
 * then inspects the recorded names, integers, matrices and vertices. The drawing functions reach
 * the renderer through the global ActiveRenderer, which the fixture points at its own member
 * before each test. Screen size, texture cache, scissor and blend mode are global too, so the
 * fixture resets the start values on both sides of a test. Expected positions are in pixels with y
 * growing downwards.
 */
#include "engine/graphics/Graphics.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/graphics/NullRenderer.h"
#include "engine/graphics/Texture.h"
#include "engine/graphics/TextureAtlas.h"
#include "engine/graphics/TextureManager.h"

namespace {

// Gives each test a new recording renderer and resets the global graphics state around it.
// GoogleTest builds a new fixture object per test, so the recorded calls start empty each time.
class GraphicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ActiveRenderer = &renderer;
        ResetGraphicsStartValues();
        // Removes a handler that an earlier test may have left installed, since TearDown does not
        // do it.
        SetGraphicsFailureHandler(nullptr);
    }
    void TearDown() override {
        // Textures and atlases go first, while ActiveRenderer still points at a live renderer. The
        // pointer is cleared afterwards because the renderer dies with the fixture.
        DestroyTextures();
        DestroyAtlases();
        ActiveRenderer = nullptr;
        ResetGraphicsStartValues();
    }
    NullRenderer renderer;
};

// The handler is a plain function pointer and cannot carry state, so its results land in these
// globals. They outlive a test, so a test that counts failures must zero the count first.
const char* FailureMessage = nullptr;
int FailureCount = 0;
void RecordFailure(const char* message) {
    FailureMessage = message;
    ++FailureCount;
}

}  // namespace

TEST_F(GraphicsTest, InitGraphicsAppliesStateOnceAndIsIdempotent) {
    ASSERT_TRUE(InitGraphics());
    EXPECT_FLOAT_EQ(ScreenWidth, 1024);
    EXPECT_FLOAT_EQ(ScreenHeight, 768);
    EXPECT_EQ(renderer.CountCalls("SetState"), 5);
    EXPECT_EQ(renderer.CountCalls("DisableScissor"), 1);
    // The matrix maps x from 0..1024 to -1..1 and y from 0..768 to 1..-1, which puts the origin at
    // the top left: x = 1024 gives 1024 * 2/1024 - 1 = 1. In depth, z = 10 gives (-10 - 45)/55 =
    // -1 and z = -100 gives (100 - 45)/55 = 1.
    const RendererCall* projection = renderer.LastCall("SetProjectionMatrix");
    ASSERT_NE(projection, nullptr);
    EXPECT_FLOAT_EQ(projection->matrix.m[0], 2.0f / 1024);
    EXPECT_FLOAT_EQ(projection->matrix.m[5], -2.0f / 768);
    EXPECT_FLOAT_EQ(projection->matrix.m[10], -1.0f / 55);
    EXPECT_FLOAT_EQ(projection->matrix.m[12], -1);
    EXPECT_FLOAT_EQ(projection->matrix.m[13], 1);
    EXPECT_FLOAT_EQ(projection->matrix.m[14], -45.0f / 55);
    EXPECT_FLOAT_EQ(projection->matrix.m[15], 1);
    // Blending is the only flag on.
    int on = 0;
    // In a SetState record ints[0] is the flag and ints[1] tells whether it is switched on.
    for (const RendererCall& call : renderer.calls) {
        if (call.name == "SetState" && call.ints[1]) {
            ++on;
            EXPECT_EQ(call.ints[0], static_cast<int>(RenderFlag::Blending));
        }
    }
    EXPECT_EQ(on, 1);
    // A second InitGraphics must return true without a single further renderer call, so the total
    // is compared and not just the init count.
    size_t callsAfterFirst = renderer.calls.size();
    EXPECT_TRUE(InitGraphics());
    EXPECT_EQ(renderer.initCount, 1);
    EXPECT_EQ(renderer.calls.size(), callsAfterFirst);
}

TEST_F(GraphicsTest, ContextFailureIsReportedOnceAndChangesNothing) {
    renderer.initResult = false;
    FailureCount = 0;
    SetGraphicsFailureHandler(RecordFailure);
    EXPECT_FALSE(InitGraphics());
    EXPECT_FALSE(InitGraphics());
    // Both calls return false, but the handler hears only of the first failure.
    EXPECT_EQ(FailureCount, 1);
    ASSERT_NE(FailureMessage, nullptr);
    // 1 is the start value of the screen width. It shows that a failed start never reaches the
    // step that reads the renderer's size.
    EXPECT_FLOAT_EQ(ScreenWidth, 1);
    EXPECT_EQ(renderer.CountCalls("SetState"), 0);
}

TEST_F(GraphicsTest, SetTextureBindsOnceUntilNullOrInvalidated) {
    Texture* texture = GetOrCreateTexture("a.png");
    texture->rendererId = 7;
    SetTexture(texture);
    SetTexture(texture);
    EXPECT_EQ(renderer.CountCalls("BindTexture"), 1);
    SetTexture(nullptr);
    SetTexture(texture);
    // Binding null counts as a bind and also replaces the remembered texture: one bind before, one
    // for null and one for the texture again make 3.
    EXPECT_EQ(renderer.CountCalls("BindTexture"), 3);
    InvalidateTextureCache();
    SetTexture(texture);
    EXPECT_EQ(renderer.CountCalls("BindTexture"), 4);
    EXPECT_EQ(renderer.boundTextureId, 7);
}

TEST_F(GraphicsTest, SetTextureRebindsATextureWhoseIdChanged) {
    Texture* texture = GetOrCreateTexture("a.png");
    texture->rendererId = 7;
    SetTexture(texture);
    // Released and uploaded again behind the cache's back.
    texture->rendererId = 9;
    // The pointer is the same as before, so a cache that compared only pointers would skip this
    // bind and leave id 7 in use. The id has to be part of the comparison.
    SetTexture(texture);
    EXPECT_EQ(renderer.CountCalls("BindTexture"), 2);
    EXPECT_EQ(renderer.boundTextureId, 9);
}

TEST_F(GraphicsTest, DrawQuadMapsUvThroughThePaddedTexture) {
    Texture* texture = GetOrCreateTexture("a.png");
    texture->rendererId = 3;
    texture->imageWidth = 100;
    texture->imageHeight = 60;
    texture->textureWidth = 128;
    texture->textureHeight = 64;
    texture->UpdateUV();
    SetTexture(texture);
    // A quad centred on (50, 30) with size 100 by 60 covers (0, 0) to (100, 60). The four strip
    // vertices come in the order top-left, top-right, bottom-left, bottom-right.
    DrawSprite(PointF(50, 30), PointF(100, 60), RectF(0, 0, 1, 1));
    const RendererCall* draw = renderer.LastCall("DrawTriangleStrip");
    ASSERT_NE(draw, nullptr);
    ASSERT_EQ(draw->vertices.size(), 4u);
    EXPECT_FLOAT_EQ(draw->vertices[0].u, 0);
    // The image fills only part of its power-of-two texture, so a sprite coordinate of 1 becomes
    // 100/128 = 0.78125 across and 60/64 = 0.9375 down. Without this scaling the empty padding
    // would be drawn too.
    EXPECT_FLOAT_EQ(draw->vertices[3].u, 0.78125f);
    EXPECT_FLOAT_EQ(draw->vertices[3].v, 0.9375f);
    EXPECT_FLOAT_EQ(draw->vertices[0].x, 0);
    EXPECT_FLOAT_EQ(draw->vertices[1].x, 100);
    EXPECT_FLOAT_EQ(draw->vertices[2].y, 60);
    EXPECT_FLOAT_EQ(draw->vertices[2].z, 2);
    EXPECT_EQ(draw->ints[1], -1);
}

TEST_F(GraphicsTest, BackgroundCropsToTheScreenProportions) {
    struct Case {
        int width, height;
        // The longer screen side shows the whole picture and the shorter one a centred slice. For
        // 1024 by 768 the slice is 768/1024 = 0.75 high, from 0.125 to 0.875.
        float u1, v1, u2, v2;
    } cases[] = {{1024, 768, 0, 0.125f, 1, 0.875f}, {768, 1024, 0.125f, 0, 0.875f, 1}};
    for (const Case& c : cases) {
        renderer.width = c.width;
        renderer.height = c.height;
        // The renderer's size reaches the drawing code only through this call, so it must follow
        // each change of width and height.
        UpdateScreenSize();
        DrawFullScreen();
        const RendererCall* draw = renderer.LastCall("DrawTriangleStrip");
        ASSERT_NE(draw, nullptr);
        EXPECT_FLOAT_EQ(draw->vertices[0].u, c.u1);
        EXPECT_FLOAT_EQ(draw->vertices[0].v, c.v1);
        EXPECT_FLOAT_EQ(draw->vertices[3].u, c.u2);
        EXPECT_FLOAT_EQ(draw->vertices[3].v, c.v2);
        EXPECT_FLOAT_EQ(draw->vertices[3].x, c.width);
    }
}

// A field right of the screen centre: the picture stays centred on it and still reaches every edge.
TEST_F(GraphicsTest, CoveringBackgroundReachesEveryEdgeAroundItsCentre) {
    struct Case {
        int width, height;
        float cx, cy;
        // The quad reaches from the centre to the farther edge on both sides, and the picture is
        // cropped, not stretched, to its shape. For a centre of 672 on a 1024 wide screen the half
        // width is max(672, 352) = 672 and the quad is 1344 by 768. The visible height is then
        // 768/1344 of the picture, half of it, 768/2688, on each side of 0.5.
        float u1, v1, u2, v2;
    } cases[] = {
        {1024, 768, 512, 384, 0, 0.125f, 1, 0.875f},
        {1024, 768, 672, 384, 0, 0.5f - 768.0f / 2688.0f, 1, 0.5f + 768.0f / 2688.0f},
        {1920, 1080, 1150, 540, 0, 0.5f - 1080.0f / 4600.0f, 1, 0.5f + 1080.0f / 4600.0f},
        {768, 1024, 384, 450, 0.5f - 768.0f / 2296.0f, 0, 0.5f + 768.0f / 2296.0f, 1},
    };
    for (const Case& c : cases) {
        renderer.width = c.width;
        renderer.height = c.height;
        UpdateScreenSize();
        DrawBackgroundCovering(PointF(c.cx, c.cy));
        const RendererCall* draw = renderer.LastCall("DrawTriangleStrip");
        ASSERT_NE(draw, nullptr);
        const Vertex& first = draw->vertices[0];
        const Vertex& last = draw->vertices[3];
        // Centred on the given point, beyond or on every screen edge.
        EXPECT_FLOAT_EQ((first.x + last.x) * 0.5f, c.cx);
        EXPECT_FLOAT_EQ((first.y + last.y) * 0.5f, c.cy);
        EXPECT_LE(first.x, 0.0f);
        EXPECT_LE(first.y, 0.0f);
        EXPECT_GE(last.x, float(c.width));
        EXPECT_GE(last.y, float(c.height));
        // In the portrait case the same rule acts on y: max(450, 574) = 574, so the quad starts at
        // -124 and ends exactly at 1024.
        EXPECT_FLOAT_EQ(first.x, c.cx - std::max(c.cx, c.width - c.cx)) << c.width;
        EXPECT_FLOAT_EQ(first.u, c.u1);
        EXPECT_FLOAT_EQ(first.v, c.v1);
        EXPECT_FLOAT_EQ(last.u, c.u2);
        EXPECT_FLOAT_EQ(last.v, c.v2);
    }
}

TEST_F(GraphicsTest, EmptyTileListStillDrawsOnce) {
    // No tiles must still lead to a recorded draw, one whose first integer is 0, and must not read
    // a first tile that does not exist.
    DrawTileList({}, PointF(1, 1));
    const RendererCall* draw = renderer.LastCall("DrawTriangles");
    ASSERT_NE(draw, nullptr);
    EXPECT_EQ(draw->ints[0], 0);
}

TEST_F(GraphicsTest, TileListSendsTwoTrianglesPerTile) {
    std::vector<TileQuad> tiles = {{RectF(0, 0, 10, 20), RectF(0, 0, 1, 1)},
                                   {RectF(10, 0, 20, 20), RectF(1, 0, 2, 1)}};
    DrawTileList(tiles, PointF(0.5f, 0.25f));
    const RendererCall* draw = renderer.LastCall("DrawTriangles");
    ASSERT_NE(draw, nullptr);
    ASSERT_EQ(draw->vertices.size(), 12u);
    // Two separate triangles per tile: top-left, top-right, bottom-left, then top-right,
    // bottom-right, bottom-left. The shared edge is repeated because this is a triangle list and
    // not a strip.
    const float xs[6] = {0, 10, 0, 10, 10, 0};
    const float ys[6] = {0, 0, 20, 0, 20, 20};
    for (int i = 0; i < 6; ++i) {
        EXPECT_FLOAT_EQ(draw->vertices[i].x, xs[i]);
        EXPECT_FLOAT_EQ(draw->vertices[i].y, ys[i]);
        EXPECT_EQ(draw->vertices[i].a, 255);
    }
    // Vertex 6 opens the second tile and vertex 10 is its bottom-right corner. Tile coordinates
    // are multiplied by the given scale: u is 1 * 0.5 = 0.5 and then 2 * 0.5 = 1, and v is 1 *
    // 0.25 = 0.25.
    EXPECT_FLOAT_EQ(draw->vertices[6].u, 0.5f);
    EXPECT_FLOAT_EQ(draw->vertices[10].u, 1.0f);
    EXPECT_FLOAT_EQ(draw->vertices[10].v, 0.25f);
    // A smaller batch reuses the array.
    Vertex* before = VertexBuffer();
    DrawTileList({tiles[0]}, PointF(1, 1));
    EXPECT_EQ(VertexBuffer(), before);
}

TEST_F(GraphicsTest, RotatedFontQuadCorners) {
    FontQuad quad;
    quad.right = 20;
    quad.bottom = 10;
    quad.angle = 90;
    quad.color = ColorF(1, 0, 0, 1);
    DrawQuadBatch({quad}, PointF(1, 1));
    const RendererCall* draw = renderer.LastCall("DrawTriangles");
    ASSERT_NE(draw, nullptr);
    ASSERT_EQ(draw->vertices.size(), 6u);
    // Vertices 0, 1, 2, 4 are the corners top-left, top-right, bottom-left, bottom-right.
    const int corner[4] = {0, 1, 2, 4};
    // The quad turns about its centre (10, 5). Top-left lies at (-10, -5) from it, and a quarter
    // turn clockwise with y downwards takes (x, y) to (-y, x), here (5, -10), which lands on (15,
    // -5).
    const float xs[4] = {15, 15, 5, 5};
    const float ys[4] = {-5, 15, -5, 15};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(draw->vertices[corner[i]].x, xs[i], 1e-4);
        EXPECT_NEAR(draw->vertices[corner[i]].y, ys[i], 1e-4);
    }
    EXPECT_EQ(draw->vertices[0].r, 255);
    EXPECT_EQ(draw->vertices[0].g, 0);
}

TEST_F(GraphicsTest, ScissorChangeAndRestore) {
    ChangeScissor(RectF(10, 10, 50, 50));
    // An empty rectangle means no clipping, so it switches the scissor off and does not clip
    // everything away. The rectangle in force before it is kept for RestoreScissor.
    ChangeScissor(RectF());
    EXPECT_EQ(renderer.calls.back().name, "DisableScissor");
    RestoreScissor();
    ASSERT_EQ(renderer.calls.back().name, "SetScissor");
    EXPECT_FLOAT_EQ(renderer.calls.back().rect.x2, 50);
}

TEST_F(GraphicsTest, BlendModeChangeAndRestore) {
    ChangeBlendMode(BlendMode::Additive);
    // The recorded integer is the blend mode's number as the renderer receives it: 2 for additive
    // and 0 for alpha.
    EXPECT_EQ(renderer.calls.back().ints[0], 2);
    RestoreBlendMode();
    EXPECT_EQ(renderer.calls.back().ints[0], 0);
    EXPECT_EQ(RenderState.blendMode, BlendMode::Alpha);
}

TEST(ColorBytes, ClampedAndTruncated) {
    struct Case {
        ColorF color;
        uint8_t expected[4];
    } cases[] = {
        {ColorF(1, 0.5f, 0.999f, 0), {255, 127, 254, 0}},
        {ColorF(1.5f, -0.2f, 2.0f, 1.0f), {255, 0, 255, 255}},
        {ColorF(NAN, INFINITY, -INFINITY, 0.25f), {0, 255, 0, 63}},
    };
    for (const Case& c : cases) {
        uint8_t out[4];
        ColorToBytes(out, c.color);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(out[i], c.expected[i]) << i;
    }
}

TEST_F(GraphicsTest, RotatedRectTurnsClockwiseAboutItsCentre) {
    DrawRotatedRect(RectF(0, 0, 20, 10), 90, RectF(0, 0, 1, 1), WhiteColor);
    const RendererCall* draw = renderer.LastCall("DrawTriangleStrip");
    ASSERT_NE(draw, nullptr);
    // The same quarter turn as for the font quad, but drawn as a strip, so the four corners follow
    // each other without repeats.
    const float xs[4] = {15, 15, 5, 5};
    const float ys[4] = {-5, 15, -5, 15};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(draw->vertices[i].x, xs[i], 1e-4);
        EXPECT_NEAR(draw->vertices[i].y, ys[i], 1e-4);
    }
}

TEST_F(GraphicsTest, AtlasMemberBindsItsAtlasImage) {
    Texture* image = GetOrCreateTexture("atlas.png");
    image->rendererId = 5;
    TextureAtlas atlas;
    atlas.image = image;
    Texture* member = GetOrCreateTexture("member.png");
    member->atlas = &atlas;
    // A texture inside an atlas has no renderer id of its own. The bind must go to the atlas
    // image, id 5, while the member's id stays -1.
    SetTexture(member);
    EXPECT_EQ(renderer.boundTextureId, 5);
    EXPECT_EQ(member->rendererId, -1);
    // Deleting a member must not take away the shared image, which other members may still be
    // drawn from.
    renderer.DeleteTexture(member);
    EXPECT_EQ(image->rendererId, 5);
    // The atlas is a local and dies with this test, but the texture lives on until TearDown
    // destroys it, so the pointer has to be cleared here.
    member->atlas = nullptr;
}

TEST_F(GraphicsTest, BindOrUploadElsewhereDoesNotFoolTheCache) {
    Texture* a = GetOrCreateTexture("a.png");
    Texture* b = GetOrCreateTexture("b.png");
    a->rendererId = renderer.CreateTexture(8, 8, nullptr, PixelFormat::RGBA, TextureWrap::Clamp, false);
    b->rendererId = renderer.CreateTexture(8, 8, nullptr, PixelFormat::RGBA, TextureWrap::Clamp, false);
    SetTexture(a);
    ASSERT_EQ(renderer.boundTextureId, a->rendererId);
    // A direct bind, as the particle adapter does.
    renderer.BindTexture(b);
    // The cache must notice that b was bound without SetTexture. Otherwise it would take a for
    // still bound, skip the call and draw with b's image.
    SetTexture(a);
    EXPECT_EQ(renderer.boundTextureId, a->rendererId);
    // An upload binds the new name.
    renderer.CreateTexture(8, 8, nullptr, PixelFormat::RGBA, TextureWrap::Clamp, false);
    SetTexture(a);
    EXPECT_EQ(renderer.boundTextureId, a->rendererId);
    // Once a really is bound, a repeated SetTexture costs no call. This rules out passing the
    // checks above by binding every time.
    int binds = renderer.CountCalls("BindTexture");
    SetTexture(a);
    EXPECT_EQ(renderer.CountCalls("BindTexture"), binds);
}
