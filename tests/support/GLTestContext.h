#pragma once
// Test support: the real OpenGL renderer on a hidden window of the test's own, and PNG output of frames.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/graphics/RendererOpenGL.h"

struct SDL_Window;

// The desktop renderer as the platform builds it, on a hidden window of the test's own. SDL video
// must be up (under an XvfbServer) before Init.
class WindowRenderer : public RendererOpenGL {
public:
    WindowRenderer(int width, int height, const char* title = "test");
    ~WindowRenderer() override;
    bool Init() override;
    void Shutdown() override;
    int GetWidth() override { return width_; }
    int GetHeight() override { return height_; }
    // What the frame renderer does before the scene draws.
    void StartFrame(const ColorF& clear);

private:
    int width_;
    int height_;
    const char* title_;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
};

// The build folder the tests run in (CORBALUNE_BUILD_DIR, else the working folder).
std::string BuildDir();

// A frame read back from the renderer, saved for a person to look at.
bool WritePng(const std::string& path, int w, int h, const std::vector<uint8_t>& rgba);
