/*
 * Feeds hand-built messages to WindowProc and checks what reaches the scene, the sound host and
 * the input globals. The recording scene and sound host append to one shared log, so a test
 * compares the order of calls across both, not just their presence. The fixture points the globals
 * at its own scene and cursor option before each test and detaches them afterwards. A test that
 * needs a window or a sound host installs it itself, and the rest run without one.
 */
#include "engine/platform/WindowProc.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/SoundManager.h"
#include "engine/platform/Window.h"
#include "engine/ui/BaseScene.h"
#include "engine/ui/Button.h"
#include "engine/ui/GUIElementList.h"
#include "engine/ui/GameHooks.h"

namespace {

std::vector<std::string> Calls;

// Coordinates are cut to whole numbers, so a logged call is an exact string such as "down 10,20"
// and needs no float tolerance.
std::string Point(const char* op, float x, float y) {
    return std::string(op) + " " + std::to_string(int(x)) + "," + std::to_string(int(y));
}

class InputRecorder : public BaseScene {
public:
    void OnMouseDown(float x, float y) override { Calls.push_back(Point("down", x, y)); }
    void OnMouseMove(float x, float y) override { Calls.push_back(Point("move", x, y)); }
    void OnMouseUp(float x, float y) override { Calls.push_back(Point("up", x, y)); }
    void OnRightButton() override { Calls.push_back("right"); }
    void OnDeactivate() override { Calls.push_back("deactivate"); }
};

// Only pause and resume matter here.
class RecordingSoundHost : public SoundHostImpl {
public:
    void Init() override {}
    void SetVolumes(int, int, int) override {}
    void Pause() override { Calls.push_back("sound pause"); }
    void Resume() override { Calls.push_back("sound resume"); }
    int LoadSample(const uint8_t*, size_t) override { return -1; }
    void FreeSample(int) override {}
    int PlaySample(int, bool) override { return -1; }
    bool IsPlaying(int) override { return false; }
    void PauseChannel(int, bool) override {}
    void StopChannel(int) override {}
    int LoadStream(const uint8_t*, size_t) override { return -1; }
    void FreeStream(int) override {}
    bool PlayStream(int, bool) override { return false; }
    void StopStream(int) override {}
};

Message Pointer(MessageType type, float x, float y) {
    Message m;
    m.type = type;
    m.x = x;
    m.y = y;
    return m;
}

Message Of(MessageType type) {
    Message m;
    m.type = type;
    return m;
}

// Only the delta is set. The -100,-100 that the wheel test expects is therefore not supplied by
// the message.
Message Wheel(int delta) {
    Message m;
    m.type = MessageType::Wheel;
    m.wheelDelta = delta;
    return m;
}

Message Char(char32_t c) {
    Message m;
    m.type = MessageType::Character;
    m.character = c;
    return m;
}

class WindowProcTest : public ::testing::Test {
protected:
    void SetUp() override {
        Calls.clear();
        // The scene, the pointer state and the key count are globals that outlive a test, so each
        // one starts from a known value here.
        CurrentScene = &scene;
        PendingScene = nullptr;
        LeftButtonHeld = false;
        CursorKeyCount = 0;
        PointerPosition = PointF();
        customCursor = true;
        // The table holds a pointer to the fixture's own member, so WindowProc changes a value the
        // test can read directly. TearDown replaces the whole table, because the member dies with
        // the fixture.
        GameHookTable.customCursorOption = &customCursor;
        ClearQuitRequest();
    }
    void TearDown() override {
        CurrentScene = nullptr;
        // A test's local Window is already destroyed when this runs, so the pointer is only
        // cleared here.
        MainWindow = nullptr;
        GameHookTable = GameHooks();
        ShutdownSoundManager();
        ClearQuitRequest();
    }
    InputRecorder scene;
    bool customCursor = true;
};

using Log = std::vector<std::string>;

// A wheel turn becomes a press at (-100, -100), a move by the delta and a right button: 120 gives
// y = -100 + 120 = 20, and -240 gives -340. The button state and the key count must come out as
// they went in, whether or not a real press is held.
TEST_F(WindowProcTest, WheelIsAPressAMoveByTheDeltaAndARightButton) {
    for (bool held : {false, true}) {
        Calls.clear();
        LeftButtonHeld = held;
        CursorKeyCount = 3;
        WindowProc(Wheel(120));
        EXPECT_EQ(Calls, (Log{"down -100,-100", "move -100,20", "right"}));
        EXPECT_EQ(LeftButtonHeld, held);
        EXPECT_EQ(CursorKeyCount, 3);
        EXPECT_EQ(PointerPosition.y, 20.0f);
    }
    Calls.clear();
    WindowProc(Wheel(-240));
    EXPECT_EQ(Calls, (Log{"down -100,-100", "move -100,-340", "right"}));
}

// The pointer position follows every move, but the scene hears only the one between press and
// release: the moves to (5, 6) and (13, 23) leave no entry.
TEST_F(WindowProcTest, MovesReachTheSceneOnlyWhileHeld) {
    WindowProc(Pointer(MessageType::Move, 5, 6));
    EXPECT_TRUE(Calls.empty());
    EXPECT_EQ(PointerPosition.x, 5.0f);
    EXPECT_EQ(PointerPosition.y, 6.0f);
    WindowProc(Pointer(MessageType::Press, 10, 20));
    WindowProc(Pointer(MessageType::Move, 11, 21));
    WindowProc(Pointer(MessageType::Release, 12, 22));
    WindowProc(Pointer(MessageType::Move, 13, 23));
    EXPECT_EQ(Calls, (Log{"down 10,20", "move 11,21", "up 12,22"}));
    EXPECT_FALSE(LeftButtonHeld);
}

TEST_F(WindowProcTest, RightButtonEndsAHeldPress) {
    WindowProc(Pointer(MessageType::Press, 10, 20));
    WindowProc(Pointer(MessageType::RightButton, 10, 20));
    WindowProc(Pointer(MessageType::Move, 11, 21));
    // There is no "up" entry: the right button ends the press itself, so the move after it is not
    // passed on.
    EXPECT_EQ(Calls, (Log{"down 10,20", "right"}));
    EXPECT_FALSE(LeftButtonHeld);
}

// Coordinates are passed on unclipped, even negative ones, so the scene sees the end of every drag
// it saw begin.
TEST_F(WindowProcTest, AReleaseOutsideTheWindowStillPairsWithItsPress) {
    WindowProc(Pointer(MessageType::Press, 10, 20));
    WindowProc(Pointer(MessageType::Move, -30, 900));
    WindowProc(Pointer(MessageType::Release, -40, 1000));
    EXPECT_EQ(Calls, (Log{"down 10,20", "move -30,900", "up -40,1000"}));
    EXPECT_FALSE(LeftButtonHeld);
}

TEST_F(WindowProcTest, FiveQsInARowSwitchTheCustomCursorOff) {
    struct Case {
        std::u32string typed;
        bool cursorAfter;
        int countAfter;
    };
    const Case cases[] = {
        {U"qQqqq", false, 0},  {U"qqqqxq", true, 1}, {U"qqqq", true, 4},
        {U"QQQQQq", false, 1}, {U"a", true, 0},
    };
    for (const Case& c : cases) {
        customCursor = true;
        CursorKeyCount = 0;
        for (char32_t ch : c.typed) WindowProc(Char(ch));
        EXPECT_EQ(customCursor, c.cursorAfter);
        EXPECT_EQ(CursorKeyCount, c.countAfter);
    }
    EXPECT_TRUE(Calls.empty());
}

TEST_F(WindowProcTest, WithoutASceneInputOnlyMovesThePointer) {
    CurrentScene = nullptr;
    WindowProc(Pointer(MessageType::Press, 1, 2));
    WindowProc(Wheel(120));
    WindowProc(Pointer(MessageType::Release, 3, 4));
    EXPECT_TRUE(Calls.empty());
    EXPECT_EQ(PointerPosition.x, 3.0f);
}

TEST_F(WindowProcTest, ActivationWithoutASoundHostOrWindowIsHarmless) {
    WindowProc(Of(MessageType::Activate));
    WindowProc(Of(MessageType::Deactivate));
    // The scene is set here, yet it hears nothing of the deactivation: without a main window
    // neither message gets that far.
    EXPECT_TRUE(Calls.empty());
    Window window;
    MainWindow = &window;
    WindowProc(Of(MessageType::Deactivate));
    EXPECT_FALSE(window.active);
    WindowProc(Of(MessageType::Activate));
    EXPECT_TRUE(window.active);
    EXPECT_EQ(Calls, Log{"deactivate"});
}

TEST_F(WindowProcTest, ActivationPausesAndResumesSound) {
    InstallSoundHost(std::make_unique<RecordingSoundHost>());
    Window window;
    MainWindow = &window;
    WindowProc(Of(MessageType::Deactivate));
    WindowProc(Of(MessageType::Activate));
    // The scene is told before the sound pauses. Activation resumes the sound but makes no call on
    // the scene.
    EXPECT_EQ(Calls, (Log{"deactivate", "sound pause", "sound resume"}));
}

// Released at the last position, the press would be completed: a click, a committed chain.
TEST_F(WindowProcTest, DeactivationCancelsAHeldPress) {
    Window window;
    MainWindow = &window;
    Button* button = Button::Create(PointF(15, 25), PointF(20, 20), nullptr, nullptr);
    WindowProc(Pointer(MessageType::Press, 10, 20));
    // The recording scene only logs and passes nothing on to the GUI elements, so the button is
    // pressed by a direct call.
    GUIElementList::MouseDown(10, 20);
    ASSERT_TRUE(button->pressed);
    WindowProc(Pointer(MessageType::Move, 15, 25));
    WindowProc(Of(MessageType::Deactivate));
    WindowProc(Pointer(MessageType::Move, 16, 26));
    // The held press ends through the right-button path, before the scene is deactivated. The move
    // to (16, 26) then finds no press and is not logged.
    EXPECT_EQ(Calls, (Log{"down 10,20", "move 15,25", "right", "deactivate"}));
    EXPECT_FALSE(LeftButtonHeld);
    EXPECT_FALSE(button->pressed);
    EXPECT_EQ(GUIElementList::MouseUp(15, 25), nullptr) << "a later release clicks nothing";
    // The element list is shared by the whole program, so the button must not stay in it for the
    // next test.
    GUIElementList::DeleteAll();
}

TEST_F(WindowProcTest, CloseRequestsTheQuitAndPausesSound) {
    InstallSoundHost(std::make_unique<RecordingSoundHost>());
    EXPECT_FALSE(QuitRequested());
    WindowProc(Of(MessageType::Close));
    EXPECT_TRUE(QuitRequested());
    EXPECT_EQ(Calls, Log{"sound pause"});
}

}  // namespace
