/*
 * Creates the GL context on RendererWindow, makes it current and tears it down again. Init then
 * asks for vertical sync, whose outcome stays in swapIntervalAccepted_ for RunGame to hand to
 * ConfigureFramePacing, and ends in the base class's Init. A non-null context_ marks the renderer
 * as started, so a repeated Init or Shutdown returns at once.
 */
#include "engine/platform/RendererGLDesktop.h"

#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/platform/Window.h"

namespace {

// Measurements of the raw frame rate switch this off along with the loop's own pacing.
bool FramePacingWanted() {
    const char* off = SDL_getenv("CORBALUNE_NO_FRAME_PACING");
    // Unset, empty and "0" keep pacing on; any other value, "1" or even "false", turns it off.
    return !off || !*off || SDL_strcmp(off, "0") == 0;
}

}  // namespace

void RendererGLDesktop::RequestVerticalSync() {
    if (!FramePacingWanted()) {
        SDL_GL_SetSwapInterval(0);
        swapIntervalAccepted_ = false;
        return;
    }
    // Adaptive sync lets a late frame through at once instead of waiting a whole refresh.
    swapIntervalAccepted_ = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
}

RendererGLDesktop::~RendererGLDesktop() {
    // Inside a destructor this runs this class's own Shutdown; RendererWindow must still be alive
    // or null.
    Shutdown();
}

bool RendererGLDesktop::Init() {
    if (context_) return true;
    if (!RendererWindow || !RendererWindow->GetHandle()) {
        DebugLog("Renderer: no window for the drawing context\n");
        return false;
    }
    context_ = SDL_GL_CreateContext(RendererWindow->GetHandle());
    if (!context_) {
        DebugLog("Renderer: Can't Create A GL Rendering Context. %s\n", SDL_GetError());
        return false;
    }
    if (SDL_GL_MakeCurrent(RendererWindow->GetHandle(), context_) != 0) {
        DebugLog("Renderer: Can't Activate The GL Rendering Context. %s\n", SDL_GetError());
        // With context_ cleared, a later Init starts over instead of returning true.
        SDL_GL_DeleteContext(context_);
        context_ = nullptr;
        return false;
    }
    // A swap interval applies to the current context, so this must follow SDL_GL_MakeCurrent.
    RequestVerticalSync();
    ApplyDefaultState();
    return RendererOpenGL::Init();
}

void RendererGLDesktop::Shutdown() {
    if (!context_) return;
    if (RendererWindow) RendererWindow->SetFullscreen(false);
    SDL_GL_MakeCurrent(RendererWindow ? RendererWindow->GetHandle() : nullptr, nullptr);
    SDL_GL_DeleteContext(context_);
    context_ = nullptr;
}

int RendererGLDesktop::GetWidth() {
    return RendererWindow ? int(RendererWindow->GetClientWidth()) : 1;
}
int RendererGLDesktop::GetHeight() {
    return RendererWindow ? int(RendererWindow->GetClientHeight()) : 1;
}

std::unique_ptr<Renderer> MakeDesktopRenderer() {
    return std::make_unique<RendererGLDesktop>();
}
