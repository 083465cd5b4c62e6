#pragma once
#include <memory>

#include "engine/graphics/RendererOpenGL.h"

// The OpenGL back end on the game window: a compatibility-profile context of the pixel format
// the window asked for. No swap interval is requested, so the driver's default applies.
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

private:
    void* context_ = nullptr;
};

// The factory RunGame installs: the real renderer for the game window.
std::unique_ptr<Renderer> MakeDesktopRenderer();
