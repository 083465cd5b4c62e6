#include "engine/platform/RunGame.h"

#include <SDL.h>

#include <cstdlib>
#include <vector>

#include "engine/core/FileSystem.h"
#include "engine/core/Log.h"
#include "engine/core/StringUtils.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Renderer.h"
#include "engine/platform/EventPump.h"
#include "engine/platform/Folders.h"
#include "engine/platform/Frame.h"
#include "engine/platform/MainThreadQueue.h"
#include "engine/platform/RendererGLDesktop.h"
#include "engine/platform/Window.h"
#include "engine/platform/WindowProc.h"
#include "engine/services/WarningBox.h"
#include "engine/ui/BaseScene.h"

namespace {

// Runs every message the event stands for; false when none was waiting.
bool PumpOneEvent() {
    SDL_Event event;
    if (!SDL_PollEvent(&event)) return false;
    std::vector<Message> messages;
    TranslateEvent(event, messages);
    for (const Message& message : messages) WindowProc(message);
    return true;
}

void RunOnePass(Window& window, unsigned long& frames) {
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

// No drawing context: tell the player, then end with a failure status.
void ReportGraphicsFailure(const char* message) {
    DebugLog("%s\n", message);
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Corbalune", message,
                             MainWindow ? MainWindow->GetHandle() : nullptr);
    std::exit(1);
}

void ShowSdlWarningBox(const std::u16string& title, const std::u16string& message) {
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, WideToUtf8(title).c_str(), WideToUtf8(message).c_str(),
                             MainWindow ? MainWindow->GetHandle() : nullptr);
}

}  // namespace

int RunGame() {
    Window window;
    window.Create();
    MainWindow = &window;
    RendererWindow = &window;
    window.Show();
    DataFolder = GetDataFolder();
    SaveFolder = GetSaveFolder();
    SetGraphicsFailureHandler(ReportGraphicsFailure);
    SetWarningBoxHandler(ShowSdlWarningBox);
    SetRendererFactory(MakeDesktopRenderer);
    CreateRenderer();
    // Loading step 0 does this too; the second call changes nothing.
    InitGraphics();
    StartGame();
    unsigned long frames = 0;
    while (!QuitRequested()) RunOnePass(window, frames);
    ShutdownGame();
    // For automated runs: proof that frames ran before the close request.
    if (getenv("CORBALUNE_LOG_FRAMES")) DebugLog("Game: %lu frames\n", frames);
    DestroyRenderer();
    MainWindow = nullptr;
    if (RendererWindow == &window) RendererWindow = nullptr;
    return 0;
}
