/*
 * Follows particle images from PNG files through the file registry into atlas pages, and particle
 * quads from those pages to the renderer. An atlas keeps its pixels in memory and uploads them
 * once a renderer is there, at construction or at the next draw. BeginEmitter binds the page; a
 * batch runs from BeginBatch with a quad count through AddParticle to FlushBatch. On the host's
 * side, InitParticles builds the manager and packs the pages. Results are read from the
 * NullRenderer's textures and recorded calls.
 */
#include "engine/fx/ParticleAtlas.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/FileSystem.h"
#include "engine/fx/FXHost.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/NullRenderer.h"
#include "tests/engine/fx/ParticleFixtures.h"
#include "tests/support/TempDir.h"

namespace {

class ParticleAtlasTest : public testing::Test {
protected:
    void SetUp() override {
        CreateRenderer();
        renderer = static_cast<NullRenderer*>(ActiveRenderer);
    }
    void TearDown() override {
        // Points the global registry away from data, whose files belong to this test alone, to the
        // folder the tests write nothing into.
        FileSystemInstance.Init(save.Path(), save.Path());
        DestroyRenderer();
    }
    // Called after a test has written its files, so that Init can find them.
    void Scan() { FileSystemInstance.Init(data.Path(), save.Path()); }

    NullRenderer* renderer = nullptr;
    TempDir data;
    TempDir save;
};

MP_ParticleQuad UnitQuad(uint32_t color) {
    MP_ParticleQuad quad;
    quad.color = color;
    const float xs[4] = {0, 1, 1, 0};
    const float ys[4] = {0, 0, 1, 1};
    // Corners go round the square from (0, 0), and the texture coordinates equal the position, so
    // a vertex can be told by its u.
    for (int i = 0; i < 4; ++i) quad.corners[i] = {xs[i], ys[i], xs[i], ys[i]};
    return quad;
}

const uint8_t* PixelOf(const std::vector<uint8_t>& pixels, int width, int x, int y) {
    return &pixels[(size_t(y) * size_t(width) + size_t(x)) * 4];
}

}  // namespace

TEST(ParticleColorTest, AlphaOnTopAndBlueLowestBecomeRedGreenBlueAlphaBytes) {
    struct Case {
        uint32_t color;
        uint8_t bytes[4];
    };
    const Case cases[] = {
        {0x80102030u, {0x10, 0x20, 0x30, 0x80}},
        {0xFF000000u, {0x00, 0x00, 0x00, 0xFF}},
        {0x00FF0000u, {0xFF, 0x00, 0x00, 0x00}},
        {0x000000FFu, {0x00, 0x00, 0xFF, 0x00}},
    };
    for (const Case& c : cases) {
        uint8_t out[4] = {};
        ParticleColorToBytes(c.color, out);
        // 0x80102030 has a different value in each channel, so any swap shows; its bytes are
        // expected as 10 20 30 80.
        for (int i = 0; i < 4; ++i) EXPECT_EQ(out[i], c.bytes[i]) << std::hex << c.color << " byte " << i;
    }
}

TEST(ParticleIndexTest, TwoTrianglesPerQuadSharingTheDiagonal) {
    std::vector<uint16_t> indices;
    BuildQuadIndices(indices, 3);
    const std::vector<uint16_t> expected = {0, 1, 2, 3, 0, 2, 4, 5, 6, 7, 4, 6, 8, 9, 10, 11, 8, 10};
    EXPECT_EQ(indices, expected);
    // Asking for too many is cut to MaxBatchQuads. The highest index is 65535, so 65536 / 4 =
    // 16384 quads fit; the last one's six indices end in 65535, 65532, 65534, which puts the
    // highest third from last.
    BuildQuadIndices(indices, MaxBatchQuads + 100);
    ASSERT_EQ(indices.size(), size_t(MaxBatchQuads) * 6);
    EXPECT_EQ(indices[indices.size() - 3], 65535);  // the highest vertex of the last quad
}

TEST(ParticleResampleTest, NearestNeighbourStaysInsideTheImage) {
    // 3 x 2 image, each pixel's red byte its index.
    std::vector<uint8_t> image(3 * 2 * 4, 0);
    for (int i = 0; i < 6; ++i) image[size_t(i) * 4] = uint8_t(i);
    struct Case {
        int width;
        int height;
        std::vector<int> reds;  // row by row
    };
    const Case cases[] = {
        {6, 2, {0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5}},
        {2, 1, {0, 1}},
        {4, 3, {0, 0, 1, 2, 0, 0, 1, 2, 3, 3, 4, 5}},
        {1, 1, {0}},
    };
    for (const Case& c : cases) {
        // 0xEE cannot be mistaken for a source index, so a pixel left unwritten is noticed.
        std::vector<uint8_t> out(size_t(c.width) * size_t(c.height) * 4, 0xEE);
        // Each target pixel takes source column x * 3 / width, rounded down: for width 4 that is
        // 0, 0, 1, 2. Rounding to the nearest would turn the 2.5 of width 6 into 3, outside the
        // image.
        ResampleNearest(image.data(), 3, 2, out.data(), c.width, c.height);
        for (size_t i = 0; i < c.reds.size(); ++i) {
            EXPECT_EQ(out[i * 4], c.reds[i]) << c.width << "x" << c.height << " pixel " << i;
        }
    }
}

TEST_F(ParticleAtlasTest, SmallImageInALargerFrameIsDoubled) {
    std::vector<uint8_t> image = PatternImage(32, 32);
    data.Write("dot.png", EncodePng(32, 32, image));
    Scan();
    MP_Atlas_WRAP atlas(128, 128, "");
    MP_Frame frame;
    frame.x = 16;
    frame.y = 8;
    frame.width = frame.height = 64;
    frame.fileName = "dot.png";
    atlas.LoadFrame(frame);
    const std::vector<uint8_t>& pixels = atlas.GetPixels();
    for (int j = 0; j < 64; ++j) {
        for (int i = 0; i < 64; ++i) {
            const uint8_t* got = PixelOf(pixels, 128, 16 + i, 8 + j);
            const uint8_t* want = PixelOf(image, 32, i / 2, j / 2);
            ASSERT_EQ(std::vector<uint8_t>(got, got + 4), std::vector<uint8_t>(want, want + 4))
                << i << "," << j;
        }
    }
    // The frame covers columns 16 to 79; 15 and 80 are its neighbours and must stay untouched.
    EXPECT_EQ(PixelOf(pixels, 128, 15, 8)[3], 0);
    EXPECT_EQ(PixelOf(pixels, 128, 80, 8)[3], 0);
    // The next draw from the page sends the new pixels.
    atlas.BeginEmitter(MP_Emitter(MP_EmitterDesc()));
    const NullTexture& uploaded = renderer->textures[atlas.GetTextureId()];
    EXPECT_EQ(uploaded.pixels, pixels);
    EXPECT_EQ(renderer->boundTextureId, atlas.GetTextureId());
    // The page was bound by its id, not through a Texture object, so CurrentTexture may not go on
    // naming an older one.
    EXPECT_EQ(CurrentTexture, nullptr);
}

TEST_F(ParticleAtlasTest, LargerImageIsShrunkAndAFrameOutsideTheAtlasIsRefused) {
    data.Write("big.png", EncodePng(48, 48, PatternImage(48, 48)));
    Scan();
    MP_Atlas_WRAP atlas(64, 64, "");
    MP_Frame frame;
    frame.width = frame.height = 20;
    frame.fileName = "big.png";
    atlas.LoadFrame(frame);
    EXPECT_NE(PixelOf(atlas.GetPixels(), 64, 19, 19)[3], 0);
    std::vector<uint8_t> before = atlas.GetPixels();
    frame.x = 50;  // 50 + 20 > 64
    atlas.LoadFrame(frame);
    // Put back so the missing file is the only reason left to refuse.
    frame.x = 0;
    frame.fileName = "missing.png";
    atlas.LoadFrame(frame);
    EXPECT_EQ(atlas.GetPixels(), before);
    // Works from the rectangle alone: the frame still names the missing file, but its 20 x 20 area
    // at the corner is cleared.
    atlas.CleanRectangle(frame);
    EXPECT_EQ(PixelOf(atlas.GetPixels(), 64, 19, 19)[3], 0);
}

TEST_F(ParticleAtlasTest, AtlasImageSmallerThanTheAtlasIsPaddedWithTransparentPixels) {
    std::vector<uint8_t> image = SolidImage(8, 4, 255, 0, 0, 255);
    data.Write("page.png", EncodePng(8, 4, image));
    Scan();
    MP_Atlas_WRAP atlas(16, 16, "page.png");
    // The page is uploaded in the constructor because a renderer exists; -1 would mean no texture
    // yet.
    ASSERT_NE(atlas.GetTextureId(), -1);
    const NullTexture& uploaded = renderer->textures[atlas.GetTextureId()];
    ASSERT_EQ(uploaded.width, 16);
    ASSERT_EQ(uploaded.pixels.size(), 16u * 16u * 4u);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const uint8_t* p = PixelOf(uploaded.pixels, 16, x, y);
            bool inside = x < 8 && y < 4;
            EXPECT_EQ(p[0], inside ? 255 : 0) << x << "," << y;
            EXPECT_EQ(p[3], inside ? 255 : 0) << x << "," << y;
        }
    }
}

TEST_F(ParticleAtlasTest, QuadsGoOutAsIndexedBatchesThatNeverPassSixteenBitIndices) {
    MP_Atlas_WRAP atlas(16, 16, "");
    atlas.BeginBatch(2);
    atlas.AddParticle(UnitQuad(0x80102030u));
    atlas.AddParticle(UnitQuad(0xFFFFFFFFu));
    renderer->ClearCalls();
    atlas.FlushBatch();
    const RendererCall* draw = renderer->LastCall("DrawIndexedTriangles");
    ASSERT_NE(draw, nullptr);
    // Two quads make four triangles. Flushing also empties the batch, so the second flush below
    // draws nothing.
    EXPECT_EQ(draw->ints[1], 4);  // triangles
    EXPECT_EQ(draw->indices, (std::vector<uint16_t>{0, 1, 2, 3, 0, 2, 4, 5, 6, 7, 4, 6}));
    const Vertex& v = draw->vertices[0];
    EXPECT_EQ(v.r, 0x10);
    EXPECT_EQ(v.g, 0x20);
    EXPECT_EQ(v.b, 0x30);
    EXPECT_EQ(v.a, 0x80);
    EXPECT_FLOAT_EQ(draw->vertices[2].u, 1.0f);
    atlas.FlushBatch();  // nothing left
    EXPECT_EQ(renderer->CountCalls("DrawIndexedTriangles"), 1);

    // 16384 + 1000 quads need two draws, because 16384 * 4 vertices already use up the 65536
    // values of a 16-bit index. The caller flushes once; the split is the atlas's own work.
    const int many = MaxBatchQuads + 1000;
    renderer->ClearCalls();
    atlas.BeginBatch(many);
    for (int i = 0; i < many; ++i) atlas.AddParticle(UnitQuad(0xFF0000FFu));
    atlas.FlushBatch();
    ASSERT_EQ(renderer->CountCalls("DrawIndexedTriangles"), 2);
    int quads = 0;
    for (const RendererCall& call : renderer->calls) {
        if (call.name != "DrawIndexedTriangles") continue;
        EXPECT_LE(call.ints[1], MaxBatchQuads * 2);
        EXPECT_LE(call.vertices.size(), 65536u);
        quads += call.ints[1] / 2;
    }
    EXPECT_EQ(quads, many);
}

TEST_F(ParticleAtlasTest, ParticlesOfALayerDrawInsideTheSavedBlendMode) {
    data.Write("spark.png", EncodePng(4, 4, SolidImage(4, 4, 255, 255, 255, 255)));
    data.Write("fx.ptc",
               "<Emitter>\n{\n Name = Glow\n Image = spark.png\n Blend = additive\n Burst = 5\n Life = 1\n}\n"
               "<Emitter>\n{\n Name = Smoke\n Image = spark.png\n Burst = 5\n Life = 1\n}\n");
    Scan();
    FXHost host;
    host.InitParticles("fx.ptc");
    ASSERT_NE(host.GetParticleManager(), nullptr);
    ASSERT_EQ(host.GetParticleManager()->GetAtlases().size(), 1u);
    host.AddParticleFX(0.0f, 1, PointF(100, 100), "Glow", 1.0f);
    host.AddParticleFX(0.0f, 2, PointF(100, 100), "Smoke", 1.0f);
    host.Update(16.0f);
    // Stands for the mode of whatever was drawn before. It is set before ClearCalls, so the
    // Multiply found in the list can only be the one put back at the end.
    ChangeBlendMode(BlendMode::Multiply);
    renderer->ClearCalls();
    host.DrawParticles(1);
    std::vector<std::string> names;
    std::vector<int> modes;
    for (const RendererCall& call : renderer->calls) {
        if (call.name == "SetBlendMode") modes.push_back(call.ints[0]);
        // Texture creation and deletion are left out because the page may be uploaded within this
        // draw.
        if (call.name != "SetBlendMode" && call.name != "CreateTexture" && call.name != "DeleteTexture") {
            names.push_back(call.name);
        }
    }
    EXPECT_EQ(names, (std::vector<std::string>{"BindTexture", "DrawIndexedTriangles"}));
    EXPECT_EQ(modes,
              (std::vector<int>{int(BlendMode::Alpha), int(BlendMode::Additive), int(BlendMode::Multiply)}));
    EXPECT_EQ(RenderState.blendMode, BlendMode::Multiply);
    // Five Glow particles are ten triangles; the five of Smoke, on layer 2, are not drawn.
    EXPECT_EQ(renderer->LastCall("DrawIndexedTriangles")->ints[1], 10);
    host.ShutdownParticles();
}

TEST_F(ParticleAtlasTest, EffectFileIsReadFromTheRegistryAndImagesPacked) {
    data.Write("a.png", EncodePng(32, 16, SolidImage(32, 16, 255, 0, 0, 255)));
    data.Write("b.png", EncodePng(600, 300, SolidImage(600, 300, 0, 255, 0, 255)));
    data.Write("fx.ptc",
               "<Emitter>\n{\n Name = A\n Image = a.png\n}\n<Emitter>\n{\n Name = B\n Image = b.png\n}\n"
               "<Emitter>\n{\n Name = A again\n Image = A.PNG\n}\n<Emitter>\n{\n Name = Lost\n Image = "
               "none.png\n}\n");
    Scan();
    FXHost host;
    host.InitParticles("missing.ptc");
    // A missing effect file leaves the host without a manager, and a later call can still succeed.
    EXPECT_EQ(host.GetParticleManager(), nullptr);
    host.InitParticles("fx.ptc");
    MP_Manager* manager = host.GetParticleManager();
    ASSERT_NE(manager, nullptr);
    ASSERT_EQ(manager->GetEmitters().size(), 4u);
    const MP_FrameRef& a = manager->FindFirst("A")->frame;
    const MP_FrameRef& b = manager->FindFirst("B")->frame;
    EXPECT_EQ(a.atlas, 0);
    EXPECT_EQ(b.atlas, 0);
    // One shelf: the page is as tall as b.
    ASSERT_EQ(manager->GetAtlases().size(), 1u);
    EXPECT_EQ(manager->GetAtlases()[0]->GetWidth(), 1024);
    EXPECT_EQ(manager->GetAtlases()[0]->GetHeight(), 128);
    // The coordinates are pulled in half a pixel at each side, so 32 pixels span 31, which keeps
    // texture filtering from reaching the neighbouring image.
    EXPECT_NEAR((a.uv.x2 - a.uv.x1) * 1024.0f, 31.0f, 1e-3f);
    EXPECT_NEAR((a.uv.y2 - a.uv.y1) * 128.0f, 15.0f, 1e-3f);
    EXPECT_NEAR((b.uv.x2 - b.uv.x1) * 1024.0f, 255.0f, 1e-3f);  // shrunk to 256 x 128
    EXPECT_NEAR((b.uv.y2 - b.uv.y1) * 128.0f, 127.0f, 1e-3f);
    EXPECT_GE(b.uv.x1 * 1024.0f, 32.0f);  // beside a, not over it
    // The emitter is kept even though its image was not found; atlas -1 marks that it has no page.
    EXPECT_EQ(manager->FindFirst("Lost")->frame.atlas, -1);
    for (const auto& emitter : manager->GetEmitters()) EXPECT_FALSE(emitter->IsPlaying());
    host.ShutdownParticles();
}

TEST_F(ParticleAtlasTest, PagesAreAsTallAsTheirShelvesReach) {
    // Frames of 256 x 256 (512 x 512 images halved), three to a shelf and three shelves to a
    // page: the page count and heights follow from how many there are.
    struct Case {
        int images;
        std::vector<int> heights;
    } cases[] = {
        {1, {256}},  {3, {256}},        {4, {1024}},  // a second shelf reaches 514: the next power of two
        {9, {1024}}, {10, {1024, 256}},
    };
    // With a gap of 2 between frames, a fourth in a row would reach 4 * 256 + 3 * 2 = 1030, past
    // 1024, so three fit each way. Three shelves reach 772, which rounds up to 1024, and the tenth
    // image opens a second page, only 256 tall.
    for (const Case& c : cases) {
        std::string text;
        for (int i = 0; i < c.images; ++i) {
            std::string name = "img" + std::to_string(i) + ".png";
            data.Write(name, EncodePng(512, 512, SolidImage(512, 512, 0, 0, 255, 255)));
            text += "<Emitter>\n{\n Name = E" + std::to_string(i) + "\n Image = " + name + "\n}\n";
        }
        data.Write("fx.ptc", text);
        Scan();
        FXHost host;
        host.InitParticles("fx.ptc");
        MP_Manager* manager = host.GetParticleManager();
        ASSERT_NE(manager, nullptr);
        std::vector<int> heights;
        for (const auto& atlas : manager->GetAtlases()) heights.push_back(atlas->GetHeight());
        EXPECT_EQ(heights, c.heights) << c.images;
        // Every frame lies inside its page, and the last image's frame is on the last page.
        for (const auto& emitter : manager->GetEmitters()) {
            ASSERT_GE(emitter->frame.atlas, 0);
            // Strict bounds hold even for a frame against the page's edge, because its coordinates
            // are pulled inwards.
            EXPECT_GT(emitter->frame.uv.y1, 0.0f);
            EXPECT_LT(emitter->frame.uv.y2, 1.0f);
        }
        EXPECT_EQ(manager->GetEmitters().back()->frame.atlas, int(c.heights.size()) - 1);
        host.ShutdownParticles();
    }
}

TEST(ParticleAtlasWithoutRendererTest, PixelsLoadedBeforeTheRendererAreUploadedAtTheFirstDraw) {
    DestroyRenderer();
    ActiveRenderer = nullptr;
    MP_Atlas_WRAP atlas(16, 16, "");
    EXPECT_EQ(atlas.GetTextureId(), -1);
    atlas.BeginBatch(1);
    atlas.AddParticle(UnitQuad(0xFFFFFFFFu));
    atlas.FlushBatch();  // nothing to draw with, nothing breaks
    CreateRenderer();
    auto* renderer = static_cast<NullRenderer*>(ActiveRenderer);
    // The pixels were kept in memory all along, so this first draw with a renderer creates the
    // texture and binds it.
    atlas.BeginEmitter(MP_Emitter(MP_EmitterDesc()));
    EXPECT_NE(atlas.GetTextureId(), -1);
    EXPECT_EQ(renderer->boundTextureId, atlas.GetTextureId());
    DestroyRenderer();
}
