/*
 * Opens a hidden SDL window with a compatibility GL context and runs the engine's OpenGL renderer
 * on it. Init must succeed before StartFrame, which loads the matrices held in RenderState and
 * clears the target for the scene's draws. BuildDir and WritePng stand apart from the window and
 * save RGBA pixels as a PNG.
 */
#include "tests/support/GLTestContext.h"

#include <SDL.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>

#include "engine/graphics/Graphics.h"

WindowRenderer::WindowRenderer(int width, int height, const char* title)
    : width_(width), height_(height), title_(title) {}

WindowRenderer::~WindowRenderer() {
    Shutdown();
}

bool WindowRenderer::Init() {
    if (context_) return true;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    window_ = SDL_CreateWindow(title_, 0, 0, width_, height_, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window_) return false;
    context_ = SDL_GL_CreateContext(window_);
    // A failure here leaves the window, and perhaps the context, in the members; Shutdown or the
    // destructor frees them.
    if (!context_ || SDL_GL_MakeCurrent(window_, context_) != 0) return false;
    // GL calls need a current context, so the state and the base Init follow MakeCurrent.
    ApplyDefaultState();
    return RendererOpenGL::Init();
}

void WindowRenderer::Shutdown() {
    // The context goes before its window. Nulling both afterwards lets the destructor call
    // Shutdown again without a double free.
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    context_ = nullptr;
    window_ = nullptr;
}

void WindowRenderer::StartFrame(const ColorF& clear) {
    SetViewport();
    SetWorldMatrix(RenderState.world);
    SetProjectionMatrix(RenderState.projection);
    BeginFrame();
    Clear(clear);
}

std::string BuildDir() {
    const char* value = std::getenv("CORBALUNE_BUILD_DIR");
    return value ? value : ".";
}

bool WritePng(const std::string& path, int w, int h, const std::vector<uint8_t>& rgba) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports a write error by jumping back here with a nonzero value, which skips to the
    // cleanup.
    if (setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        // Rows are tightly packed, four bytes a pixel: with w = 4, row 2 starts at byte 2 * 4 * 4
        // = 32.
        for (int y = 0; y < h; ++y) png_write_row(png, const_cast<png_bytep>(&rgba[size_t(y) * w * 4]));
        png_write_end(png, nullptr);
    }
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0;
}
