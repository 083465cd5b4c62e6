#pragma once
// Engine platform: the OpenGL renderer on the SDL game window; it owns the GL context.

#include <memory>

#include "engine/graphics/RendererOpenGL.h"

// The OpenGL back end on the game window: a compatibility-profile context of the pixel format
// the window asked for, with vertical sync asked for (adaptive first).
class RendererGLDesktop : public RendererOpenGL {
public:
    RendererGLDesktop() = default;
    ~RendererGLDesktop() override;

    bool Init() override;
    // Leaves fullscreen, then releases and deletes the context.
    void Shutdown() override;
    // The window's client size (1 without a window).
    int GetWidth() override;
    int GetHeight() override;

    bool HasContext() const { return context_ != nullptr; }
    // The driver took a swap interval, so the swap may wait for the display.
    bool SwapIntervalAccepted() const { return swapIntervalAccepted_; }

private:
    void RequestVerticalSync();

    void* context_ = nullptr;
    bool swapIntervalAccepted_ = false;
};

// The factory RunGame installs: the real renderer for the game window.
std::unique_ptr<Renderer> MakeDesktopRenderer();
