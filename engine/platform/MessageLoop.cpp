#include "engine/platform/MessageLoop.h"

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "engine/platform/EventPump.h"
#include "engine/platform/Frame.h"
#include "engine/platform/FrameLog.h"
#include "engine/platform/FramePacer.h"
#include "engine/platform/MainThreadQueue.h"
#include "engine/platform/Window.h"
#include "engine/platform/WindowProc.h"
#include "engine/ui/BaseScene.h"

namespace {

using SteadyClock = std::chrono::steady_clock;

FramePacer Pacer;
FrameLog* ActiveFrameLog = nullptr;

double SteadyMs() {
    return std::chrono::duration<double, std::milli>(SteadyClock::now().time_since_epoch()).count();
}

void SleepUntilMs(double dueMs) {
    double now = SteadyMs();
    if (dueMs <= now) return;
    std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(dueMs - now));
}

// The scene's own layout group: the first one that several scenes do not share.
const std::string& SceneName() {
    static const std::string none;
    if (!CurrentScene || CurrentScene->layout.groups.empty()) return none;
    for (const std::string& group : CurrentScene->layout.groups)
        if (group != "common" && group != "resources" && group != "friendsonlevel" && group != "levelgoal")
            return group;
    return CurrentScene->layout.groups.front();
}

// Where the swap does not wait for the display, the loop rests until the next frame is due.
void PaceAfterSwap() {
    if (!Pacer.IsEnabled() && !ActiveFrameLog) return;
    double now = SteadyMs();
    if (ActiveFrameLog) ActiveFrameLog->AddSwap(now, SceneName());
    if (Pacer.IsEnabled()) SleepUntilMs(Pacer.NextFrameAt(now));
}

}  // namespace

void ConfigureFramePacing(Window& window, bool swapIntervalAccepted) {
    const char* off = getenv("CORBALUNE_NO_FRAME_PACING");
    if (off && *off && std::string(off) != "0") {
        Pacer.Stop();
    } else {
        SDL_DisplayMode mode;
        int index = window.GetHandle() ? SDL_GetWindowDisplayIndex(window.GetHandle()) : 0;
        int hz = SDL_GetCurrentDisplayMode(index < 0 ? 0 : index, &mode) == 0 ? mode.refresh_rate : 0;
        Pacer.Start(RefreshPeriodMs(hz), swapIntervalAccepted);
    }
    static FrameLog log;
    ActiveFrameLog = getenv("CORBALUNE_LOG_FRAMES") ? &log : nullptr;
}

void StopFramePacing() {
    Pacer.Stop();
    ActiveFrameLog = nullptr;
}

// Runs every message the event stands for; false when none was waiting.
bool PumpOneEvent() {
    SDL_Event event;
    if (!SDL_PollEvent(&event)) return false;
    std::vector<Message> messages;
    TranslateEvent(event, messages);
    for (const Message& message : messages) WindowProc(message);
    return true;
}

void RunLoopPass(Window& window, unsigned long& frames) {
    if (PumpOneEvent()) return;
    if (!window.active) {
        // Nothing is updated or drawn while inactive: sleep until the next event.
        SDL_WaitEvent(nullptr);
        return;
    }
    if (CurrentScene) {
        UpdateFrame();
        RenderFrame();
    } else {
        MainThreadQueue::RunOne();
    }
    if (SDL_GL_GetCurrentContext()) SDL_GL_SwapWindow(window.GetHandle());
    ++frames;
    PaceAfterSwap();
}
