#include "engine/platform/RunGame.h"

#include <SDL.h>

#include <cstdlib>

#include "engine/core/FileSystem.h"
#include "engine/core/Log.h"
#include "engine/core/StringUtils.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/TextureManager.h"
#include "engine/platform/Folders.h"
#include "engine/platform/Frame.h"
#include "engine/platform/MainThreadQueue.h"
#include "engine/platform/MessageLoop.h"
#include "engine/platform/RendererGLDesktop.h"
#include "engine/platform/Window.h"
#include "engine/platform/WindowProc.h"
#include "engine/services/Services.h"
#include "engine/services/WarningBox.h"
#include "engine/ui/BaseScene.h"
#include "engine/ui/GameHooks.h"

namespace {

// No drawing context: tell the player, then end with a failure status.
void ReportGraphicsFailure(const char* message) {
    DebugLog("%s\n", message);
    // SDL shows the box from a forked child on X11: a decode still running here could hold a lock
    // of the allocator at the fork, and the child would wait on it for ever.
    DropPrefetchedImage();
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Corbalune", message,
                             MainWindow ? MainWindow->GetHandle() : nullptr);
    std::exit(1);
}

void ShowSdlWarningBox(const std::u16string& title, const std::u16string& message) {
    DropPrefetchedImage();
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, WideToUtf8(title).c_str(), WideToUtf8(message).c_str(),
                             MainWindow ? MainWindow->GetHandle() : nullptr);
}

}  // namespace

int RunGame() {
    DataFolder = GetDataFolder();
    SaveFolder = GetSaveFolder();
    // The window and its drawing context take most of the launch: the first picture decodes meanwhile.
    if (GameHookTable.firstPicture) PrefetchFirstImage(DataFolder + "/" + GameHookTable.firstPicture);
    Window window;
    window.Create();
    MainWindow = &window;
    RendererWindow = &window;
    window.Show();
    window.SetIcon();
    SetGraphicsFailureHandler(ReportGraphicsFailure);
    SetWarningBoxHandler(ShowSdlWarningBox);
    SetRendererFactory(MakeDesktopRenderer);
    CreateRenderer();
    // Loading step 0 does this too; the second call changes nothing.
    InitGraphics();
    auto* desktop = dynamic_cast<RendererGLDesktop*>(ActiveRenderer);
    ConfigureFramePacing(window, desktop && desktop->SwapIntervalAccepted());
    StartGame();
    unsigned long frames = 0;
    while (!QuitRequested()) RunLoopPass(window, frames);
    StopFramePacing();
    ShutdownGame();
    // Providers and queued tasks go while everything they might touch still exists.
    DeleteServiceProviders();
    MainThreadQueue::Clear();
    // For automated runs: proof that frames ran before the close request.
    if (getenv("CORBALUNE_LOG_FRAMES")) DebugLog("Game: %lu frames\n", frames);
    DestroyRenderer();
    MainWindow = nullptr;
    if (RendererWindow == &window) RendererWindow = nullptr;
    return 0;
}
