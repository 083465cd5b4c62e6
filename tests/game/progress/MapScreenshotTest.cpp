// Under a private X server: the map of the packed data drawn at several scrolls and cloud phases,
// once as the scene draws it (the parts of the clouds, mountains and floors that a floor drawn
// later paints over left out) and once with every layer drawn whole. The frames are the same byte
// for byte, at four window sizes; the first at 1024 x 768 goes to build/map_scene.png for a person
// to look at.

#include <SDL.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "engine/core/DescFile.h"
#include "engine/core/FileSystem.h"
#include "engine/core/StringUtils.h"
#include "engine/core/TileSize.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Overdraw.h"
#include "engine/graphics/RendererOpenGL.h"
#include "engine/graphics/TextureManager.h"
#include "engine/ui/GUIElementList.h"
#include "game/level/GameTextures.h"
#include "game/progress/MapScene.h"
#include "tests/game/progress/ProgressFixture.h"
#include "tests/support/GLTestContext.h"
#include "tests/support/Xvfb.h"

namespace {

bool DataExists() {
    struct stat info {};
    return stat((BuildDir() + "/data/map.desc").c_str(), &info) == 0 &&
           stat((BuildDir() + "/data/levelpacks.desc").c_str(), &info) == 0;
}

std::vector<std::string> ListFile(const std::string& name, const std::string& key) {
    std::string text;
    FileSystemInstance.ReadText(name, text, true);
    ReplaceLineBreaksWithSpaces(text);
    std::vector<std::string> values;
    DescFile(text).GetStringList(key, values);
    return values;
}

struct ScreenSize {
    int width;
    int height;
};

// The usual window, a square-ish one, a wide one that stretches the map, and a small one.
class MapScreenshotTest : public ProgressTest, public testing::WithParamInterface<ScreenSize> {};

TEST_P(MapScreenshotTest, LayersLeftOutUnderTheFloorsChangeNoPixel) {
    const int Width = GetParam().width;
    const int Height = GetParam().height;
    if (!DataExists()) GTEST_SKIP() << "no packed data in " << BuildDir() << "/data";
    SharedXvfb server;
    ASSERT_TRUE(server.Ok());
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    WindowRenderer renderer{Width, Height, "map"};
    ActiveRenderer = &renderer;
    MapScene scene;
    struct Cleanup {
        ~Cleanup() {
            ForceDrawHidden(false);
            CurrentScene = nullptr;
            PendingScene = nullptr;
            GUIElementList::DeleteAll();
            GameTextures::Free();
            DestroyFonts();
            DestroyAtlases();
            DestroyTextures();
            ActiveRenderer = nullptr;
            ResetGraphicsStartValues();
        }
    } cleanup;
    ResetGraphicsStartValues();
    ASSERT_TRUE(InitGraphics());
    UpdateScreenSize();
    FileSystemInstance.Init(BuildDir() + "/data", save.Path());
    PreloadImageNames();
    ChooseTileSize(ScreenWidth, ScreenHeight);
    LoadFonts(ListFile("fonts.desc", "Fonts"));
    GameTextures::LoadCommon();
    ASSERT_TRUE(LoadLevelPacks("levelpacks.desc"));
    CurrentScene = &scene;
    PendingScene = nullptr;
    scene.BuildFloors();
    scene.Relayout();
    ASSERT_GE(scene.floors.size(), 3u);
    const float start = scene.scroll;
    struct View {
        float scroll;
        float cloudPhase;
    };
    const View views[] = {{start, 0.3f},           {start + 137.5f, 0.71f}, {start + 420.25f, -0.2f},
                          {start + 900.0f, 0.05f}, {start - 60.0f, 0.5f},   {start + 1500.0f, 0.93f}};
    int hiddenFloors = 0;
    bool written = false;
    for (const View& view : views) {
        scene.scroll = view.scroll;
        scene.cloudPhase = view.cloudPhase;
        std::vector<uint8_t> frames[2];
        for (int whole = 0; whole < 2; ++whole) {
            ForceDrawHidden(whole == 1);
            renderer.StartFrame(ColorF(0.0f, 0.0f, 0.0f, 1.0f));
            scene.DrawOverlay();
            renderer.ReadScreenPixels(0, 0, Width, Height, frames[whole]);
        }
        ForceDrawHidden(false);
        for (int i = 0; i < static_cast<int>(scene.floors.size()); ++i)
            hiddenFloors += !scene.FloorHides(i).IsEmpty();
        ASSERT_EQ(frames[0].size(), size_t(Width) * Height * 4);
        ASSERT_EQ(frames[1].size(), frames[0].size());
        size_t differing = 0;
        for (size_t i = 0; i < frames[0].size(); ++i) differing += frames[0][i] != frames[1][i];
        EXPECT_EQ(differing, 0u) << "scroll " << view.scroll << ", clouds at " << view.cloudPhase;
        if (!written && Width == 1024 && Height == 768)
            written = WritePng(BuildDir() + "/map_scene.png", Width, Height, frames[0]);
    }
    // The floors' pictures do hide what is under them: the comparison is not of two whole draws.
    EXPECT_GT(hiddenFloors, 0);
    if (Width == 1024 && Height == 768) {
        EXPECT_TRUE(written);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, MapScreenshotTest,
                         testing::Values(ScreenSize{1024, 768}, ScreenSize{1280, 1024},
                                         ScreenSize{1920, 1080}, ScreenSize{800, 600}),
                         [](const testing::TestParamInfo<ScreenSize>& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace
