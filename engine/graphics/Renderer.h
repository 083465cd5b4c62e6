#pragma once
// Engine graphics: the renderer interface, the only way to GL; OpenGL and null back ends stand behind it.

#include <cstdint>
#include <memory>

#include "engine/graphics/Geometry.h"

class Texture;

// The layout the GL client arrays read directly: position, colour bytes at 12, uv at 16.
struct Vertex {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;
    float u = 0.0f;
    float v = 0.0f;
};
static_assert(sizeof(Vertex) == 24, "vertex layout is read by the GL client arrays");

// A vertex of one colour, given as RGBA bytes.
Vertex MakeVertex(float x, float y, float z, float u, float v, const uint8_t rgba[4]);

// Plain numbers cross this interface (content and effects pass them through), so every enum
// may hold a value outside its table; the operation that meets one ignores it.
enum class PixelFormat : int { RGB = 1, RGBA = 2, RGBAlt = 3, RGBA4444 = 4, Alpha = 10 };
enum class BlendMode : int {
    Alpha = 0,
    Premultiplied = 1,
    Additive = 2,
    Copy = 3,
    Multiply = 4,
    AlphaAlt = 5
};
enum class CompareFunc : int {
    Never = 0,
    Always = 1,
    Equal = 2,
    NotEqual = 3,
    Less = 4,
    LessEqual = 5,
    Greater = 6,
    GreaterEqual = 7
};
enum class RenderFlag : int { Lighting = 0, DepthTest = 1, DepthWrite = 2, Blending = 3, AlphaTest = 4 };
constexpr int RenderFlagCount = 5;
enum class ColorWriteMask : int { RGB = 0, AlphaOnly = 1, None = 2, All = 3 };
enum class TextureWrap : int { Clamp = 0, Repeat = 1 };

// The only way to the graphics API. Slot order is part of the interface.
class Renderer {
public:
    virtual ~Renderer();
    virtual bool Init();
    virtual void Shutdown();
    virtual void Clear(const ColorF& color);
    virtual void BeginFrame();
    virtual void EndFrame();
    virtual void BindTexture(Texture* texture, int unit);
    virtual void BindTexture(Texture* texture);
    // Generates a texture name and uploads width x height pixels of the format; returns the name.
    virtual int CreateTexture(int width, int height, const void* pixels, PixelFormat format, TextureWrap wrap,
                              bool mipmap);
    virtual void DeleteTexture(Texture* texture);
    virtual bool SupportsNPOT();
    virtual void ReservedHook1(int value) = 0;
    virtual void ReservedHook2() = 0;
    virtual void SetWorldMatrix(const Matrix4& matrix) = 0;
    virtual void SetViewMatrix(const Matrix4& matrix) = 0;
    virtual void SetProjectionMatrix(const Matrix4& matrix) = 0;
    virtual void SetTextureWrap(TextureWrap wrap) = 0;
    virtual void SetColorMask(ColorWriteMask mask) = 0;
    virtual void SetBlendMode(BlendMode mode) = 0;
    // reference is 0..255.
    virtual void SetAlphaFunc(CompareFunc func, int reference) = 0;
    virtual void SetDepthFunc(CompareFunc func) = 0;
    virtual void SetState(RenderFlag flag, bool on) = 0;
    // y1 is the top edge, in screen pixels from the top.
    virtual void SetScissor(const RectF& rect) = 0;
    virtual void DisableScissor() = 0;
    virtual void SetViewport();
    virtual int GetWidth();
    virtual int GetHeight();
    virtual uint8_t* ColorToRGBA8(uint8_t* out, const ColorF& color) = 0;
    virtual uint8_t* SwapRedBlue(uint8_t* out, const uint8_t* in) = 0;
    // The last argument of the draws is a tag the 2D layer passes as -1.
    virtual void DrawTriangleStrip(const Vertex* vertices, int vertexCount, int tag) = 0;
    virtual void DrawIndexedTriangles(const Vertex* vertices, const uint16_t* indices, int unused,
                                      int triangleCount, int tag) = 0;
    virtual void DrawTriangles(const Vertex* vertices, int vertexCount, int tag) = 0;
    virtual void CopyScreenToTexture(int width, int height, int textureId, bool mipmap);
};

// Each component clamped to 0..1 (NaN to 0), times 255, truncated: out gets r, g, b, a.
void ColorToBytes(uint8_t* out, const ColorF& color);

// The one renderer every draw goes through; null until CreateRenderer.
extern Renderer* ActiveRenderer;

// The platform layer supplies the real renderer (it owns the window and its GL context);
// without a factory CreateRenderer makes a NullRenderer, so tools and tests run headless.
using RendererFactory = std::unique_ptr<Renderer> (*)();
void SetRendererFactory(RendererFactory factory);

// Makes the renderer (replacing one made before), stores it in ActiveRenderer and sets the
// 2D layer's render state to its start values. The object lives until DestroyRenderer or exit.
Renderer* CreateRenderer();
void DestroyRenderer();
