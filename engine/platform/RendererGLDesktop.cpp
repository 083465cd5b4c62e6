#include "engine/platform/RendererGLDesktop.h"

#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/platform/Window.h"

RendererGLDesktop::~RendererGLDesktop() {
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
        SDL_GL_DeleteContext(context_);
        context_ = nullptr;
        return false;
    }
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
