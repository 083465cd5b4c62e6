#include "engine/platform/MessageLoop.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/platform/Frame.h"
#include "engine/platform/Window.h"
#include "engine/platform/WindowProc.h"
#include "engine/ui/BaseScene.h"
#include "tests/support/Xvfb.h"

namespace {

int Updates = 0;

class CountingScene : public BaseScene {
public:
    void Update() override { ++Updates; }
};

// Any event wakes the loop; this one stands for no message.
void PushWakeUp() {
    SDL_Event e{};
    e.type = SDL_USEREVENT;
    SDL_PushEvent(&e);
}

void Send(MessageType type) {
    Message m;
    m.type = type;
    WindowProc(m);
}

TEST(MessageLoopTest, AnInactiveWindowSleepsUntilTheNextEventAndDrawsNothing) {
    SharedXvfb server;
    ASSERT_TRUE(server.Ok());
    Window window;
    ASSERT_TRUE(window.Create());
    MainWindow = &window;
    CountingScene scene;
    CurrentScene = &scene;
    unsigned long frames = 0;
    window.Show();
    // Let the server's own mapping and focus events arrive and pass first.
    for (int i = 0; i < 10; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        while (PumpOneEvent()) {
        }
    }
    window.active = true;
    RunLoopPass(window, frames);
    EXPECT_EQ(frames, 1u);
    EXPECT_EQ(Updates, 1);

    // Focus changes come from the X server unasked (no window manager here), so the test
    // sends its own activation messages and only the wake-up goes through SDL.
    Send(MessageType::Deactivate);
    ASSERT_FALSE(window.active);
    std::thread waker([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        PushWakeUp();
    });
    auto start = std::chrono::steady_clock::now();
    RunLoopPass(window, frames);
    auto waited = std::chrono::steady_clock::now() - start;
    waker.join();
    EXPECT_GE(waited, std::chrono::milliseconds(150));
    EXPECT_EQ(frames, 1u);
    EXPECT_EQ(Updates, 1);

    // Active again: the passes take what events are left, then draw.
    Send(MessageType::Activate);
    for (int pass = 0; pass < 100 && frames < 2; ++pass) RunLoopPass(window, frames);
    EXPECT_EQ(frames, 2u);
    EXPECT_EQ(Updates, 2);
    CurrentScene = nullptr;
    MainWindow = nullptr;
    ResetFrameClock();
}

}  // namespace
