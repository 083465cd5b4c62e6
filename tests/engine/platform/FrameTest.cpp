/*
 * Drives the frame loop with a scripted wall clock and checks frame times, the order of updates
 * and drawing, start, shutdown and the freeing of unused font pages. Scenes, effects, elements and
 * hooks append their names to one shared list, so a single comparison proves the order across all
 * of them. The loop works on global state (current scene, hook table, clock source, element list),
 * which the fixture resets before and after each test.
 */
#include "engine/platform/Frame.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/SoundHostImpl_Null.h"
#include "engine/audio/SoundManager.h"
#include "engine/core/Clock.h"
#include "engine/fx/FXHost.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/Texture.h"
#include "engine/graphics/TextureManager.h"
#include "engine/ui/BaseScene.h"
#include "engine/ui/GUIElement.h"
#include "engine/ui/GUIElementList.h"
#include "engine/ui/GameHooks.h"

namespace {

// The wall clock as a script of milliseconds; past its end it ticks 1 ms a read, so a wrong
// frame loop fails its test instead of spinning for ever.
std::vector<int64_t> Script;
// Index of the next reading. Tests also compare it with the script's length to prove how often the
// loop read the clock.
size_t ScriptReads = 0;

// With the script {0, 1} the third read gives 1 + 0 + 1 = 2 and the fourth 3. The script must hold
// at least one entry, as the tail counts on from its last one.
WallTime ScriptedClock() {
    int64_t at = ScriptReads < Script.size() ? Script[ScriptReads]
                                             : Script.back() + int64_t(ScriptReads - Script.size()) + 1;
    ++ScriptReads;
    // The script is an offset from a large base, so 250 becomes 1700000000 seconds and 250000
    // microseconds, and the code under test has to join the two parts correctly.
    int64_t ms = 1700000000000LL + at;
    WallTime t;
    t.seconds = ms / 1000;
    t.microseconds = (ms % 1000) * 1000;
    return t;
}

std::vector<std::string> Calls;

class FrameTest : public ::testing::Test {
protected:
    // Resetting the frame clock reads no time, so a test may replace the script afterwards and
    // still have its first entry read first.
    void SetUp() override {
        Script = {0};
        ScriptReads = 0;
        Calls.clear();
        SetWallClockSource(ScriptedClock);
        ResetFrameClock();
        CurrentScene = nullptr;
        PendingScene = nullptr;
    }
    // The scenes are locals of the test body and already destroyed here, so the global pointers to
    // them must be dropped before another test runs. The hooks go back to their defaults for the
    // same reason: some point at objects of the finished test.
    void TearDown() override {
        SetWallClockSource(nullptr);
        ResetFrameClock();
        CurrentScene = nullptr;
        PendingScene = nullptr;
        GameHookTable = GameHooks();
        GUIElementList::DeleteAll();
    }
};

TEST_F(FrameTest, FirstFrameSpinsUntilOneMillisecondHasPassed) {
    // The first read is the starting point, and the loop then reads again until the difference is
    // a whole millisecond: 0, 0, then 1.
    Script = {0, 0, 0, 1};
    UpdateFrame();
    EXPECT_EQ(FrameTimeMs, 1.0f);
    EXPECT_EQ(ScriptReads, 4u);
}

TEST_F(FrameTest, FrameTimeIsClampedTo66) {
    struct Case {
        int64_t previous;
        int64_t now;
        float expected;
    };
    // The first UpdateFrame uses up the readings 0 and previous, the second takes now. So {1, 17}
    // gives 16, while 67 ms is cut to 66. A negative difference also gives 66 and must not leave
    // the loop waiting for the clock to catch up.
    const Case cases[] = {
        {1, 2, 1.0f},      {1, 17, 16.0f},   {1, 67, 66.0f},
        {1, 68, 66.0f},    {1, 5001, 66.0f},  // a stall of 5 s
        {500, 200, 66.0f},                    // a clock that goes backwards
    };
    for (const Case& c : cases) {
        Script = {0, c.previous, c.now};
        ScriptReads = 0;
        ResetFrameClock();
        UpdateFrame();
        UpdateFrame();
        EXPECT_EQ(FrameTimeMs, c.expected) << c.previous << " -> " << c.now;
    }
}

// The first frame reads 0 and 1, the second 11, and the third reads 11 twice before 12 lets it go
// on, six reads in all.
TEST_F(FrameTest, FramesLessThanAMillisecondApartWait) {
    // Clock readings carry whole milliseconds: 0.4 ms later reads as the same one.
    Script = {0, 1, 11, 11, 11, 12};
    UpdateFrame();
    UpdateFrame();
    EXPECT_EQ(FrameTimeMs, 10.0f);
    UpdateFrame();
    EXPECT_EQ(FrameTimeMs, 1.0f);
    EXPECT_EQ(ScriptReads, 6u);
}

// The first reading, 250, becomes the zero point, so 1999 gives 1749.
TEST_F(FrameTest, ClockMsCountsFromTheFirstCall) {
    Script = {250, 1250, 1999};
    EXPECT_EQ(ClockMs(), 0u);
    EXPECT_EQ(ClockMs(), 1000u);
    EXPECT_EQ(ClockMs(), 1749u);
}

// Logs each call as the scene's name and the step, so the steps of two scenes can be told apart in
// the shared list.
class RecordingScene : public BaseScene {
public:
    explicit RecordingScene(const char* name) : name_(name) {}
    void Init() override { Calls.push_back(name_ + ".init"); }
    void Release(bool) override { Calls.push_back(name_ + ".release"); }
    void Update() override { Calls.push_back(name_ + ".update"); }
    void Draw() override { Calls.push_back(name_ + ".draw"); }
    void DrawOverlay() override { Calls.push_back(name_ + ".overlay"); }

private:
    std::string name_;
};

// The effect host's update, and one effect per layer that records its drawing.
class RecordingHost : public FXHost {
public:
    void Update(float) override { Calls.push_back("effects"); }
};

class LayerEffect : public FXBase {
public:
    explicit LayerEffect(int l) { layer = l; }
    void Draw() override { Calls.push_back("layer " + std::to_string(layer)); }
};

// The hooks are plain lambdas that write to the global list. The game time hook also logs its
// argument, which shows that the frame's own length is passed on.
void InstallRecordingHooks() {
    GameHooks& h = GameHookTable;
    h.checkEnergyRefill = [] { Calls.push_back("energy"); };
    h.updateBoosterFromFriendsTimers = [] { Calls.push_back("boosters"); };
    h.updateSessionSendCountdown = [](float) { Calls.push_back("sessions"); };
    h.addTotalGameTime = [](int ms) { Calls.push_back("time " + std::to_string(ms)); };
    h.updateAds = [](float) { Calls.push_back("ads"); };
}

TEST_F(FrameTest, UpdateRunsTheSwitchTheSceneAndTheServicesInOrder) {
    RecordingHost host;
    InstallRecordingHooks();
    RecordingScene a("a"), b("b");
    a.SwitchTo();
    // With no scene current, the first switch took effect at once. This one stays pending until
    // the next UpdateFrame, which releases a and starts b before it updates b.
    b.SwitchTo();
    Calls.clear();
    // The first frame lasts 1 ms and the second 6 ms, hence "time 1" and "time 6" below.
    Script = {0, 1, 7};
    UpdateFrame();
    UpdateFrame();
    using Log = std::vector<std::string>;
    EXPECT_EQ(Calls,
              (Log{"a.release", "b.init", "b.update", "effects", "energy", "boosters", "sessions", "time 1",
                   "ads", "b.update", "effects", "energy", "boosters", "sessions", "time 6", "ads"}));
}

TEST_F(FrameTest, WithoutASceneOnlyTheFrameTimeMoves) {
    RecordingHost host;
    InstallRecordingHooks();
    Script = {0, 20};
    UpdateFrame();
    RenderFrame();
    // The host and the hooks would have logged a call, so the empty list shows that effects and
    // services rest too while no scene is current.
    EXPECT_TRUE(Calls.empty());
}

class DrawRecorder : public GUIElement {
public:
    explicit DrawRecorder(const char* name) : name_(name) {}
    void Draw() override { Calls.push_back(name_); }

private:
    std::string name_;
};

TEST_F(FrameTest, RenderDrawsTheLayersInOrder) {
    FXHost host;
    // Added from the highest layer down, so the expected order can't come from the order of the
    // list.
    for (int layer : {3, 2, 1, 0}) host.activeEffects.push_back(new LayerEffect(layer));
    InstallRecordingHooks();
    RecordingScene a("a");
    a.SwitchTo();
    // A covered element is drawn right after the scene and beneath the effects, a plain one after
    // the overlay, with only layer 3 above it. Invisible elements are skipped in both passes.
    auto* covered = new DrawRecorder("covered");
    covered->covered = true;
    auto* hidden = new DrawRecorder("hidden");
    hidden->visible = false;
    auto* hiddenCovered = new DrawRecorder("hidden covered");
    hiddenCovered->visible = false;
    hiddenCovered->covered = true;
    auto* plain = new DrawRecorder("plain");
    // The plain element is added first and still drawn after the covered one: the flag decides,
    // not the place in the list.
    GUIElementList::Add(plain);
    GUIElementList::Add(covered);
    GUIElementList::Add(hidden);
    GUIElementList::Add(hiddenCovered);
    Calls.clear();
    RenderFrame();
    using Log = std::vector<std::string>;
    EXPECT_EQ(Calls,
              (Log{"a.draw", "covered", "layer 0", "layer 1", "layer 2", "a.overlay", "plain", "layer 3"}));
}

TEST_F(FrameTest, StartGameMakesTheTitleScreenCurrentOnce) {
    RecordingScene title("title");
    GameHookTable.runFirstLoadStep = [] { Calls.push_back("step 0"); };
    GameHookTable.titleScreen = &title;
    GameHookTable.startAnalytics = [] { Calls.push_back("analytics"); };
    StartGame();
    // The second call must add nothing to the list: neither the load step nor the scene's Init may
    // run again.
    StartGame();
    EXPECT_EQ(CurrentScene, &title);
    EXPECT_EQ(Calls, (std::vector<std::string>{"step 0", "title.init", "analytics"}));
}

TEST_F(FrameTest, StartGameWithoutATitleScreenShowsABareScene) {
    StartGame();
    EXPECT_NE(CurrentScene, nullptr);
}

TEST_F(FrameTest, ShutdownCallsTheGameReleasesInOrder) {
    GameHookTable.deleteField = [] { Calls.push_back("field"); };
    GameHookTable.destroyObstacleDescs = [] { Calls.push_back("obstacles"); };
    ShutdownGame();
    EXPECT_EQ(Calls, (std::vector<std::string>{"field", "obstacles"}));
}

// The host's destructor is where the mixer closes its device and its thread ends.
class ProbeSoundHost : public SoundHostImpl_Null {
public:
    // The flag belongs to the test and must outlive the host, since it is written from the
    // destructor.
    explicit ProbeSoundHost(bool* destroyed) : destroyed_(destroyed) {}
    ~ProbeSoundHost() override { *destroyed_ = true; }

private:
    bool* destroyed_;
};

TEST_F(FrameTest, ShutdownStopsTheSoundHost) {
    bool destroyed = false;
    // The host is handed over, so the test can only learn of its end through the flag.
    InstallSoundHost(std::make_unique<ProbeSoundHost>(&destroyed));
    ShutdownGame();
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(ActiveSoundHost, nullptr);
    // The mixer on a real (dummy) device is stopped the same way, and a second shutdown is harmless.
    CreateSoundHost();
    ASSERT_NE(ActiveSoundHost, nullptr);
    ShutdownGame();
    EXPECT_EQ(ActiveSoundHost, nullptr);
    ShutdownGame();
}

// The wait is counted in frames: 120 updates, two seconds at 60 frames a second. The scripted
// clock moves only about a millisecond per frame here, so elapsed time can't be what frees the
// page.
TEST_F(FrameTest, TwoSecondsAfterASwitchTheFontPagesTheSceneDidNotDrawAreFreed) {
    CreateRenderer();
    const char* const files[2] = {"kept.png", "left.png"};
    for (const char* file : files) {
        Texture* page = GetOrCreateTexture(file);
        uint8_t pixels[16] = {};
        // A 2 x 2 RGBA image takes the 16 bytes above. A rendererId of -1 means that the page has
        // no texture in the renderer.
        page->rendererId =
            ActiveRenderer->CreateTexture(2, 2, pixels, PixelFormat::RGBA, TextureWrap::Clamp, false);
        FontList.push_back(std::make_unique<Font>());
        // Each font has one page, named like the texture just made, and one glyph, id 97, which is
        // the letter a drawn below.
        FontList.back()->Parse("common lineHeight=20 base=16 scaleW=64 scaleH=32 pages=1\npage id=0 file=\"" +
                               std::string(file) + "\"\nchar id=97 x=0 y=0 width=9 height=12 page=0\n");
    }
    RecordingScene a("a"), b("b");
    a.SwitchTo();
    UpdateFrame();
    b.SwitchTo();
    UpdateFrame();
    // These are updates 1 to 119 after the switch. Only the first font draws, which keeps its page
    // in use.
    for (int frame = 1; frame < 120; ++frame) {
        FontList[0]->Draw(1.0f, u"a", PointF(0, 0), false, false, false);
        UpdateFrame();
    }
    EXPECT_NE(FindTexture("kept.png")->rendererId, -1);
    EXPECT_NE(FindTexture("left.png")->rendererId, -1);
    // Update 120 frees the page left undrawn. Its Texture entry stays in the manager, so
    // FindTexture still returns it, with an id of -1.
    UpdateFrame();
    EXPECT_NE(FindTexture("kept.png")->rendererId, -1);
    EXPECT_EQ(FindTexture("left.png")->rendererId, -1);
    // Users go before what they use: fonts, then their textures, then the renderer that made the
    // texture ids.
    DestroyFonts();
    DestroyTextures();
    DestroyRenderer();
}

}  // namespace
