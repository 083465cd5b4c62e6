/*
 * Takes one particle burst all the way from an effect file and a PNG on disk to pixels read back
 * from an OpenGL window on a virtual X display. The display and SDL's video come up before the
 * window, and the file system is set before the effects load from it. At the end the particles are
 * shut down while the renderer still exists, and the global renderer pointer is cleared before the
 * renderer goes out of scope.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/FileSystem.h"
#include "engine/fx/FXHost.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/RendererOpenGL.h"
#include "tests/engine/fx/ParticleFixtures.h"
#include "tests/support/GLTestContext.h"
#include "tests/support/TempDir.h"
#include "tests/support/Xvfb.h"

namespace {

constexpr int Side = 128;

// A still burst: eight red squares of 16 pixels, all on the emitter, living a second.
const char kEffectFile[] =
    "<Emitter>\n{\n   Name = Red Burst\n   Image = dot.png\n   Blend = alpha\n   Burst = 8\n"
    "   Life = 1\n   Speed = 0\n   Size = 16, 16\n   Color = 255, 0, 0, 255\n   Area = 0\n}\n";

}  // namespace

TEST(ParticleGLTest, BurstLeavesColouredPixelsWhereTheEmitterStandsAndNoneElsewhere) {
    SharedXvfb server;
    ASSERT_TRUE(server.Ok());
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    TempDir data, save;
    // The image is plain white, so the colour on screen is the red from the effect file.
    data.Write("dot.png", EncodePng(8, 8, SolidImage(8, 8, 255, 255, 255, 255)));
    data.Write("fx.ptc", kEffectFile);
    FileSystemInstance.Init(data.Path(), save.Path());
    {
        WindowRenderer renderer{Side, Side, "fx"};
        ActiveRenderer = &renderer;
        ResetGraphicsStartValues();
        ASSERT_TRUE(InitGraphics());
        FXHost host;
        host.InitParticles("fx.ptc");
        ASSERT_NE(host.AddParticleFX(0.0f, 3, PointF(40, 80), "Red Burst", 1.0f), nullptr);
        host.Update(16.0f);

        renderer.StartFrame(ColorF(0, 0, 0, 1));
        // The same layer number that AddParticleFX was given; the burst is drawn with that layer.
        host.DrawLayer(3);

        std::vector<uint8_t> pixels;
        renderer.ReadScreenPixels(0, 0, Side, Side, pixels);
        ASSERT_EQ(pixels.size(), size_t(Side) * Side * 4);
        int red = 0, stray = 0;
        for (int y = 0; y < Side; ++y) {
            for (int x = 0; x < Side; ++x) {
                const uint8_t* p = &pixels[(size_t(y) * Side + size_t(x)) * 4];
                bool lit = p[0] > 200 && p[1] < 40 && p[2] < 40;
                // A 16 pixel square centred on (40, 80) covers x 32 to 47 and y 72 to 87. One
                // pixel is left out on each side, which makes 14 x 14. The stray check starts one
                // pixel outside the square, so the pixels along the edge are judged by neither
                // count.
                bool inside = x >= 33 && x < 47 && y >= 73 && y < 87;
                if (inside && lit) ++red;
                if (!(x >= 31 && x < 49 && y >= 71 && y < 89) && (p[0] | p[1] | p[2]) != 0) ++stray;
            }
        }
        EXPECT_EQ(red, 14 * 14);
        EXPECT_EQ(stray, 0);
        host.ShutdownParticles();
        ActiveRenderer = nullptr;
        ResetGraphicsStartValues();
    }
    FileSystemInstance.Init(save.Path(), save.Path());
}
