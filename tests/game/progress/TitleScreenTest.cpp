/*
 * Drives the title screen one Update at a time with a fixed frame time and checks splashes,
 * layout, music and the choice of the next scene. Update advances the global LoadingStep: splashes
 * run between steps 0 and 1, the menu music starts in step 4, and after the last step the screen
 * sets PendingScene. Layout tests write files, rescan, load the layout and then read control
 * rectangles or the calls recorded by the renderer. Hooks, step counter and textures are shared
 * state, so tests that loop over cases put back what the case before changed.
 */
#include "game/progress/TitleScreen.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>

#include "engine/audio/SoundManager.h"
#include "engine/core/FileSystem.h"
#include "engine/core/TileSize.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/Texture.h"
#include "engine/graphics/TextureManager.h"
#include "game/progress/LoadingSteps.h"
#include "tests/engine/audio/FakeSoundHost.h"
#include "tests/game/progress/LoadingFixture.h"

namespace {

// Lives at namespace scope because the hook table keeps a pointer to it, not a copy. At 100 ms a
// frame, a splash of 1,500 ms lasts 15 frames.
float frameTime = 100.0f;

class TitleScreenTest : public LoadingFixture {
protected:
    void SetUp() override {
        LoadingFixture::SetUp();
        frameTime = 100.0f;
        LoadingHookTable.frameTimeMs = &frameTime;
    }
    void WriteImages(const std::set<int>& splashes) {
        for (int n : splashes) WritePlain("splash" + std::to_string(n) + ".jpg", "jpeg");
    }
    // Call this after writing the images and setting the screen size: the file list must be
    // current before image names are taken from it, and the tile size depends on ScreenWidth and
    // ScreenHeight.
    void Rescan() {
        FileSystemInstance.Init();
        PreloadImageNames();
        ChooseTileSize(ScreenWidth, ScreenHeight);
    }

    // Built together with the fixture, so its constructor runs before SetUp has filled in the
    // hooks.
    TitleScreen title;
};

// Frames each splash image stayed on screen, and whether step 1 waited for the last one.
struct SplashRun {
    std::map<int, int> framesShown;
    // Includes the frame that runs step 1 itself, so it is 1 when no splash is shown.
    int framesBeforeStep1 = 0;
};

SplashRun RunSplashPhase(TitleScreen& title) {
    SplashRun run;
    while (LoadingStep < 1) title.Update();
    // Step 0 ran in the last frame; its splash, if any, started in the same frame, so that the
    // first picture needs neither the strings nor the fonts.
    for (int frame = 0; frame < 1000 && LoadingStep < 2; ++frame) {
        if (title.SplashTimeLeft > 0.0f) ++run.framesShown[title.SplashIndex];
        title.Update();
        ++run.framesBeforeStep1;
    }
    return run;
}

TEST_F(TitleScreenTest, SplashesShowFor1500MsEachUntilTheyRunOut) {
    struct Case {
        std::set<int> present;
        std::map<int, int> shown;
    } cases[] = {
        {{}, {}},
        {{2, 3}, {}},
        {{1, 2}, {{1, 15}, {2, 15}}},
        {{1, 3}, {{1, 15}, {3, 15}}},
        {{1, 4}, {{1, 15}}},
    };
    // Without image 1 no splash is shown at all, a missing 2 is passed over without costing a
    // frame, and 4 is not reached. For {1, 3} that makes 15 + 15 splash frames and then one for
    // step 1, 31 in all.
    for (const Case& c : cases) {
        TitleScreen fresh;
        // Each case begins again at step 0 with its own data folder and without the textures of
        // the case before. There is no Rescan here: the loading steps have to find the images
        // themselves.
        ResetLoadingSteps();
        DestroyTextures();
        TempDir data;
        DataFolder = data.Path();
        for (int n : c.present) data.Write("splash" + std::to_string(n) + ".jpg", "jpeg");
        SplashRun run = RunSplashPhase(fresh);
        EXPECT_EQ(run.framesShown, c.shown) << c.present.size();
        int shownFrames = 0;
        for (const auto& entry : c.shown) shownFrames += entry.second;
        // Nothing loads while a splash is up; step 1 follows in the frame after the last one.
        EXPECT_EQ(run.framesBeforeStep1, shownFrames + 1);
    }
}

TEST_F(TitleScreenTest, AShownSplashLeavesTheRenderer) {
    WriteImages({1, 2});
    Rescan();
    Texture* first = FindTexture("splash1.jpg");
    Texture* second = FindTexture("splash2.jpg");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // As if drawn: the fake files do not decode, so the uploads are made here.
    first->rendererId =
        ActiveRenderer->CreateTexture(4, 4, nullptr, PixelFormat::RGBA, TextureWrap::Clamp, false);
    second->rendererId =
        ActiveRenderer->CreateTexture(4, 4, nullptr, PixelFormat::RGBA, TextureWrap::Clamp, false);
    title.SplashIndex = 1;
    // Exactly one frame is left, so a single SplashTick ends the splash. That frees its upload,
    // seen as a rendererId of -1, and moves on to the next image, whose upload must survive until
    // its own time is up.
    title.SplashTimeLeft = 100.0f;
    title.SplashTick();
    EXPECT_EQ(first->rendererId, -1);
    EXPECT_NE(second->rendererId, -1);
    EXPECT_EQ(title.SplashIndex, 2);
    title.SplashTimeLeft = 100.0f;
    title.SplashTick();
    EXPECT_EQ(second->rendererId, -1);
}

TEST_F(TitleScreenTest, LargeScreensTakeTheLargeSplashFirst) {
    WriteImages({1});
    WritePlain("splash1_156.jpg", "jpeg");
    WritePlain("titlescreen.jpg", "jpeg");
    title.SplashIndex = 1;
    struct Case {
        int width, height;
        const char* splash;
    } cases[] = {{1024, 768, "splash1.jpg"}, {2048, 1536, "splash1_156.jpg"}, {768, 1366, "splash1.jpg"}};
    for (const Case& c : cases) {
        // The size has to be set before Rescan, which picks the tile size from it. The background
        // exists in one size here, so the large screen must fall back to the plain name.
        SetScreen(c.width, c.height);
        Rescan();
        ASSERT_NE(title.GetSplashTexture(), nullptr);
        EXPECT_EQ(title.GetSplashTexture()->name, c.splash) << c.width;
        ASSERT_NE(title.GetBackgroundTexture(), nullptr);
        EXPECT_EQ(title.GetBackgroundTexture()->name, "titlescreen.jpg");
    }
}

void ExpectRect(const RectF& actual, const RectF& expected) {
    EXPECT_NEAR(actual.x1, expected.x1, 1e-5);
    EXPECT_NEAR(actual.y1, expected.y1, 1e-5);
    EXPECT_NEAR(actual.x2, expected.x2, 1e-5);
    EXPECT_NEAR(actual.y2, expected.y2, 1e-5);
}

TEST_F(TitleScreenTest, BackgroundCropKeepsThePictureInView) {
    struct Case {
        float width, height;
        RectF crop, background;
    } cases[] = {
        // Portrait: the centred crop would start at u = 0.2, so it starts at 0.14.
        {600, 1000, RectF(0.2f, 0, 0.8f, 1), RectF(0.14f, 0, 0.74f, 1)},
        // Nearly square portrait: the crop starts left of 0.14 and stays.
        {900, 1000, RectF(0.05f, 0, 0.95f, 1), RectF(0.05f, 0, 0.95f, 1)},
        // Landscape 2:1: the lower edge moves from 0.75 to 0.95.
        {1000, 500, RectF(0, 0.25f, 1, 0.75f), RectF(0, 0.45f, 1, 0.95f)},
        // H/W of 0.95: the lower edge is already below 0.95.
        {1000, 950, RectF(0, 0.025f, 1, 0.975f), RectF(0, 0.025f, 1, 0.975f)},
        {800, 800, RectF(0, 0, 1, 1), RectF(0, 0, 1, 1)},
    };
    // Both windows have the same size and differ in position. At 600 by 1000 the width shows 0.6
    // of the picture, centred from 0.2 to 0.8, and the background version shifts this to 0.14
    // through 0.74.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        ExpectRect(CentredSquareCrop(c.width, c.height), c.crop);
        ExpectRect(TitleBackgroundWindow(c.width, c.height), c.background);
    }
}

TEST_F(TitleScreenTest, BarHeadRunsFromTheFirstEdgeToTheSecond) {
    RectF edge1(100, 40, 120, 60);
    RectF edge2(500, 40, 540, 80);
    struct Case {
        int steps;
        float x, y;
    } cases[] = {{0, 110, 50}, {8, 315, 55}, {16, 520, 60}, {20, 520, 60}};
    // The head moves between the centres of the two edges, (110, 50) and (520, 60), and arrives
    // after 16 steps. Step 8 is halfway, at (315, 55), and 20 is held at the end.
    for (const Case& c : cases) {
        PointF head = LoadingBarHead(edge1, edge2, c.steps);
        EXPECT_FLOAT_EQ(head.x, c.x) << c.steps;
        EXPECT_FLOAT_EQ(head.y, c.y) << c.steps;
    }
}

std::string Control(const std::string& name, const std::string& rect) {
    return "<GUIControl>\n{\n   Name = " + name + "\n   Texture = " + name + ".png\n   Rect = " + rect +
           "\n}\n";
}

// The mount is 100 units high with its centre at (1000, 1350); the tests below derive their
// expected offsets from these numbers.
void WriteTitleLayout(LoadingFixture& fixture, TempDir& dir) {
    std::string text =
        Control("game_logo", "600, 100, 900, 300") + Control("loading_mount", "500, 1300, 1500, 1400") +
        Control("loading", "520, 1320, 1480, 1380") + Control("loading_edge1", "510, 1310, 590, 1390") +
        Control("loading_edge2", "1410, 1310, 1490, 1390");
    // Changes the text in place, so it has to come before the write.
    ScrambleText(text);
    dir.Write("data/titlescreen.desc", text);
    for (const char* name : {"game_logo", "loading_mount", "loading", "loading_edge1", "loading_edge2"})
        fixture.WritePlain(std::string(name) + ".png", "png");
}

TEST_F(TitleScreenTest, LoadingControlsSitCentredAtTheBottom) {
    WriteTitleLayout(*this, dir);
    struct Case {
        int width, height;
    } cases[] = {{1536, 1536}, {2048, 1536}};
    for (const Case& c : cases) {
        SetScreen(c.width, c.height);
        Rescan();
        title.LoadLayout(true);
        GUIControl* mount = title.FindControl("loading_mount");
        ASSERT_NE(mount, nullptr);
        // Layout units equal pixels on a shorter side of 1536.
        EXPECT_FLOAT_EQ(mount->GetRect().GetCenter().x, c.width / 2.0f);
        EXPECT_FLOAT_EQ(mount->GetRect().GetCenter().y, c.height - 0.51f * 100.0f);
        // The others keep their places relative to the mount; the logo stays put.
        float dx = c.width / 2.0f - 1000.0f;
        float dy = c.height - 51.0f - 1350.0f;
        EXPECT_FLOAT_EQ(title.FindControl("loading_edge2")->GetRect().x1, 1410 + dx);
        EXPECT_FLOAT_EQ(title.FindControl("loading")->GetRect().y1, 1320 + dy);
        EXPECT_FLOAT_EQ(title.FindControl("game_logo")->GetRect().x1, 600);
        // A second layout pass moves nothing further.
        title.LoadLayout(true);
        EXPECT_FLOAT_EQ(title.FindControl("loading_edge1")->GetRect().x1, 510 + dx);
    }
}

TEST_F(TitleScreenTest, BarReachesTheHeadOfTheSteps) {
    WriteTitleLayout(*this, dir);
    SetScreen(1536, 1536);
    Rescan();
    title.LoadLayout(true);
    // Half of the 16 steps. The edge centres lie at x = 318 and 1218 after the layout has moved,
    // so the head is at 768. The bar runs from 288 to 1248, so it is cut at u = 480 / 960 = 0.5.
    LoadingStep = 8;
    // The bar's image counts as loaded, so its texture window is the plain one.
    Texture* barTexture = title.FindControl("loading")->GetTexture();
    barTexture->rendererId =
        ActiveRenderer->CreateTexture(4, 4, nullptr, PixelFormat::RGBA, TextureWrap::Clamp, false);
    barTexture->uvScale = PointF(1.0f, 1.0f);
    renderer->ClearCalls();
    title.DrawOverlay();
    PointF head = LoadingBarHead(title.FindControl("loading_edge1")->GetRect(),
                                 title.FindControl("loading_edge2")->GetRect(), 8);
    RectF bar = title.FindControl("loading")->GetRect();
    // Logo, mount, bar, head: the background has no image here.
    ASSERT_EQ(renderer->CountCalls("DrawTriangleStrip"), 4);
    // Holds pointers into the recorded calls, so nothing may be drawn or cleared while they are in
    // use.
    std::vector<const RendererCall*> quads;
    for (const RendererCall& call : renderer->calls)
        if (call.name == "DrawTriangleStrip") quads.push_back(&call);
    const RendererCall& barCall = *quads[2];
    ASSERT_EQ(barCall.vertices.size(), 4u);
    EXPECT_FLOAT_EQ(barCall.vertices[0].x, bar.x1);
    EXPECT_FLOAT_EQ(barCall.vertices[3].x, head.x);
    EXPECT_NEAR(barCall.vertices[3].u, (head.x - bar.x1) / (bar.x2 - bar.x1), 1e-5);
    const RendererCall& headCall = *quads[3];
    EXPECT_FLOAT_EQ((headCall.vertices[0].x + headCall.vertices[3].x) / 2, head.x);
}

TEST_F(TitleScreenTest, NoLayoutDrawsNoLoadingScreen) {
    WritePlain("titlescreen.jpg", "jpeg");
    Rescan();
    title.LoadLayout(true);
    renderer->ClearCalls();
    // The background image is there, yet without the layout file not even that is drawn.
    title.DrawOverlay();
    EXPECT_EQ(renderer->CountCalls("DrawTriangleStrip"), 0);
}

TEST_F(TitleScreenTest, MenuMusicStartsInTheFrameOfStepFour) {
    WritePlain("music_menu.ogg", "OGG");
    while (LoadingStep < 4) title.Update();
    // Step 3 made the real host; the fake one records what step 4 asks for.
    auto fake = std::make_unique<FakeSoundHost>();
    // Taken before the move, since the unique_ptr is empty afterwards. The fake goes in after step
    // 3, which would otherwise replace it, and before the Update that runs step 4.
    FakeSoundHost* host = fake.get();
    InstallSoundHost(std::move(fake));
    title.Update();
    EXPECT_EQ(LoadingStep, 5);
    EXPECT_EQ(host->music, std::vector<std::string>{"OGG"});
    title.Update();
    EXPECT_EQ(host->music.size(), 1u);
}

// The first-launch road, with recorded calls.
BaseScene gameScene;
// The tests compare the addresses of these two scenes and do not run them.
BaseScene mapScene;
// Targets of the hook pointers. The start value -7 differs from what the tests expect to be
// written, so an untouched variable shows up.
int currentPack = -7, currentLevel = -7, nextPack = -7;
// Answers given by the locate and load hooks: a pack of -1 stands for a level outside the packs.
int locatedPack = 2;
bool levelReadable = true;

class FirstLaunchTest : public TitleScreenTest {
protected:
    void SetUp() override {
        TitleScreenTest::SetUp();
        currentPack = currentLevel = nextPack = -7;
        locatedPack = 2;
        levelReadable = true;
        LoadingHooks& h = LoadingHookTable;
        h.readOptions = [] { return Options; };
        h.locateLevel = [](const std::string& name, int& pack, int& index) {
            Calls.push_back("locate " + name);
            pack = locatedPack;
            index = 0;
        };
        h.currentPackIndex = &currentPack;
        h.currentLevelNumber = &currentLevel;
        h.nextPackIndex = &nextPack;
        h.loadPackLevel = [](int pack, int number) {
            Calls.push_back("load " + std::to_string(pack) + " " + std::to_string(number));
            return levelReadable;
        };
        h.globalLevelNumber = [](int pack, int index) { return pack * 10 + index + 1; };
        h.unloadPackStyle = [] { Calls.push_back("unloadStyle"); };
        h.loadPackStyle = [](int n) { Calls.push_back("loadStyle " + std::to_string(n)); };
        h.firstLevelScene = [](const std::string&) { return &gameScene; };
        // All loading steps count as done, so the first Update goes straight to choosing the
        // scene. No map scene is set here; a test that wants one sets it itself.
        LoadingStep = LoadingStepCount;
        CurrentScene = &title;
    }
};

TEST_F(FirstLaunchTest, FirstLaunchLoadsTheFirstLevelOnceAndOpensIt) {
    LoadingHookTable.mapScene = &mapScene;
    // The locate hook answers pack 2, index 0. Level numbers start at 1, so level 1 is loaded, and
    // the style follows the global number 2 * 10 + 0 + 1 = 21. The old style is unloaded first.
    title.Update();
    EXPECT_EQ(PendingScene, &gameScene);
    EXPECT_EQ(currentPack, 2);
    EXPECT_EQ(currentLevel, 1);
    EXPECT_EQ(nextPack, -1);
    // The switch takes effect only at the next frame; asking again loads nothing again.
    title.Update();
    EXPECT_EQ(PendingScene, &gameScene);
    // The pack style of the level's global number.
    EXPECT_EQ(Calls,
              (std::vector<std::string>{"locate level0101.lvl", "load 2 1", "unloadStyle", "loadStyle 21"}));
}

TEST_F(FirstLaunchTest, LaterLaunchesGoToTheMap) {
    Options.firstLaunch = false;
    LoadingHookTable.mapScene = &mapScene;
    title.Update();
    EXPECT_EQ(PendingScene, &mapScene);
    EXPECT_TRUE(Calls.empty());
}

TEST_F(FirstLaunchTest, WithoutAMapEveryLaunchStartsTheFirstLevel) {
    Options.firstLaunch = false;
    title.Update();
    EXPECT_EQ(PendingScene, &gameScene);
}

TEST_F(FirstLaunchTest, AFirstLevelOutsideThePacksOrUnreadableFallsBackToTheMap) {
    struct Case {
        int pack;
        bool readable;
        BaseScene* map;
        BaseScene* expected;
    } cases[] = {
        {-1, true, &mapScene, &mapScene},
        {-1, true, nullptr, nullptr},
        {0, false, &mapScene, &mapScene},
        {0, false, nullptr, nullptr},
    };
    // A failed lookup and a failed load end the same way: the map if there is one, otherwise no
    // pending scene. The second Update checks that the result holds.
    for (const Case& c : cases) {
        TitleScreen fresh;
        CurrentScene = &fresh;
        PendingScene = nullptr;
        locatedPack = c.pack;
        levelReadable = c.readable;
        LoadingHookTable.mapScene = c.map;
        fresh.Update();
        fresh.Update();
        EXPECT_EQ(PendingScene, c.expected) << c.pack << c.readable;
    }
}

}  // namespace

namespace {

TEST_F(TitleScreenTest, TheLoadingScreenBindsItsPicturesOnlyOnceNoSplashIsToCome) {
    WriteTitleLayout(*this, dir);
    Rescan();
    struct Case {
        bool splashPending;
        float splashTimeLeft;
        int binds;
    } cases[] = {{true, -1.0f, 0}, {false, 100.0f, 0}, {false, -1.0f, 5}, {false, 0.0f, 5}};
    // Resume creates the controls in each case, but their five pictures are bound once no splash
    // is pending and no splash time is left. Both -1 and 0 count as no time left.
    for (const Case& c : cases) {
        TitleScreen fresh;
        SplashPending = c.splashPending;
        fresh.SplashTimeLeft = c.splashTimeLeft;
        // Makes textures bound in an earlier case count again, as otherwise the cache could hide
        // their binds.
        InvalidateTextureCache();
        renderer->ClearCalls();
        fresh.Resume();
        EXPECT_NE(fresh.FindControl("loading_mount"), nullptr);
        EXPECT_EQ(renderer->CountCalls("BindTexture"), c.binds) << c.splashPending << " " << c.splashTimeLeft;
    }
    SplashPending = false;
}

TEST_F(TitleScreenTest, ReleaseFreesTheBackgroundAndTheControlsFlag) {
    WriteTitleLayout(*this, dir);
    WritePlain("titlescreen.jpg", "jpeg");
    Rescan();
    title.Resume();
    EXPECT_TRUE(title.controlsCreated);
    EXPECT_NE(title.FindControl("loading_mount"), nullptr);
    Texture* background = title.GetBackgroundTexture();
    ASSERT_NE(background, nullptr);
    // The id is kept apart from the texture so that the deletion can be looked up in the renderer
    // after Release.
    int id = ActiveRenderer->CreateTexture(4, 4, nullptr, PixelFormat::RGBA, TextureWrap::Clamp, false);
    background->rendererId = id;
    title.Release(false);
    EXPECT_FALSE(title.controlsCreated);
    EXPECT_TRUE(renderer->textures[id].deleted);
}

}  // namespace
