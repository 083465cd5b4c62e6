#pragma once
// Engine graphics: the renderer that draws nothing and records every call, for tests and headless runs.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/graphics/Renderer.h"

// One recorded call: the operation's name and what it was given.
struct RendererCall {
    std::string name;
    std::vector<int> ints;  // enums, flags, ids and counts, in argument order
    RectF rect;
    ColorF color;
    Matrix4 matrix;
    std::vector<Vertex> vertices;
    std::vector<uint16_t> indices;
};

struct NullTexture {
    int width = 0;
    int height = 0;
    PixelFormat format = PixelFormat::RGBA;
    TextureWrap wrap = TextureWrap::Clamp;
    bool mipmap = false;
    std::vector<uint8_t> pixels;  // empty when the format uploads nothing
    bool deleted = false;
};

// Draws nothing: hands out texture ids from 1, keeps uploads and records every call, for tests
// and headless runs. Binding follows the GL rules (an atlas member binds its atlas image).
class NullRenderer : public Renderer {
public:
    bool Init() override;
    void Shutdown() override;
    void Clear(const ColorF& color) override;
    void BeginFrame() override;
    void EndFrame() override;
    void BindTexture(Texture* texture, int) override { BindTexture(texture); }
    void BindTexture(Texture* texture) override;
    int CreateTexture(int width, int height, const void* pixels, PixelFormat format, TextureWrap wrap,
                      bool mipmap) override;
    void DeleteTexture(Texture* texture) override;
    bool SupportsNPOT() override { return npot; }
    void ReservedHook1(int) override {}
    void ReservedHook2() override {}
    void SetWorldMatrix(const Matrix4& matrix) override;
    void SetViewMatrix(const Matrix4& matrix) override;
    void SetProjectionMatrix(const Matrix4& matrix) override;
    void SetTextureWrap(TextureWrap wrap) override;
    void SetColorMask(ColorWriteMask mask) override;
    void SetBlendMode(BlendMode mode) override;
    void SetAlphaFunc(CompareFunc func, int reference) override;
    void SetDepthFunc(CompareFunc func) override;
    void SetState(RenderFlag flag, bool on) override;
    void SetScissor(const RectF& rect) override;
    void DisableScissor() override;
    void SetViewport() override;
    int GetWidth() override { return width; }
    int GetHeight() override { return height; }
    uint8_t* ColorToRGBA8(uint8_t* out, const ColorF& color) override;
    uint8_t* SwapRedBlue(uint8_t* out, const uint8_t* in) override;
    void DrawTriangleStrip(const Vertex* vertices, int vertexCount, int tag) override;
    void DrawIndexedTriangles(const Vertex* vertices, const uint16_t* indices, int unused, int triangleCount,
                              int tag) override;
    void DrawTriangles(const Vertex* vertices, int vertexCount, int tag) override;
    void CopyScreenToTexture(int width, int height, int textureId, bool mipmap) override;

    int CountCalls(const std::string& name) const;
    // The latest call of that name, or null.
    const RendererCall* LastCall(const std::string& name) const;
    void ClearCalls() { calls.clear(); }

    // What the tests set.
    int width = 1024;
    int height = 768;
    bool npot = false;
    bool initResult = true;

    // What the tests read.
    std::vector<RendererCall> calls;
    std::map<int, NullTexture> textures;
    int boundTextureId = -1;
    int initCount = 0;

private:
    RendererCall& Record(const std::string& name);
    int nextTextureId_ = 1;
};
