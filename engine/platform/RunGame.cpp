#include "engine/platform/RunGame.h"

#include <SDL.h>

#include <cstdlib>

#include "engine/core/FileSystem.h"
#include "engine/core/Log.h"
#include "engine/core/StringUtils.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/TextureManager.h"
#include "engine/platform/DriverWarmup.h"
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
    // The message box forks a helper program.
    FinishDriverWarmup();
    FinishPrefetch();
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Corbalune", message,
                             MainWindow ? MainWindow->GetHandle() : nullptr);
    std::exit(1);
}

void ShowSdlWarningBox(const std::u16string& title, const std::u16string& message) {
    FinishDriverWarmup();
    FinishPrefetch();
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, WideToUtf8(title).c_str(), WideToUtf8(message).c_str(),
                             MainWindow ? MainWindow->GetHandle() : nullptr);
}

}  // namespace

int RunGame() {
    DataFolder = GetDataFolder();
    SaveFolder = GetSaveFolder();
    // Loading the GL driver takes most of the launch: its libraries load while SDL's video starts,
    // and the first picture decodes while the driver itself starts. SDL's event start comes before
    // any worker, because it may run the session bus's helper program, and a fork must not meet a
    // worker half-way through an allocation; the video start runs none. Window::Create's own
    // start then only counts up.
    SDL_InitSubSystem(SDL_INIT_EVENTS);
    const std::string driverList = GetCacheFolder() + "/driver-libraries.txt";
    StartDriverWarmup(driverList);
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    FinishDriverWarmup();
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
    // The worker is done by now; joined here, it cannot meet a later fork either.
    FinishPrefetch();
    auto* desktop = dynamic_cast<RendererGLDesktop*>(ActiveRenderer);
    ConfigureFramePacing(window, desktop && desktop->SwapIntervalAccepted());
    StartGame();
    unsigned long frames = 0;
    // Noted once the first picture is up: writing the list syncs it to disk.
    bool driverNoted = desktop == nullptr;
    while (!QuitRequested()) {
        RunLoopPass(window, frames);
        if (!driverNoted && frames > 0) {
            driverNoted = true;
            RecordDriverLibraries(driverList);
        }
    }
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
