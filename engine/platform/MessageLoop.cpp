#include "engine/platform/MessageLoop.h"

#include <SDL.h>

#include <vector>

#include "engine/platform/EventPump.h"
#include "engine/platform/Frame.h"
#include "engine/platform/MainThreadQueue.h"
#include "engine/platform/Window.h"
#include "engine/platform/WindowProc.h"
#include "engine/ui/BaseScene.h"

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
}
