#pragma once
// Engine graphics: the OpenGL 1.x back end; the only file pair of the tree that calls GL.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/graphics/FillShortcuts.h"
#include "engine/graphics/Renderer.h"

// Fixed-function OpenGL 1.x. Every GL call of the game lives in this class; it neither makes
// nor owns a context. The platform's desktop subclass creates the context on the game window
// and overrides Init, Shutdown, GetWidth and GetHeight:
//   Init: when its context exists already, true at once; else create it and make it current
//         (on failure log and return false), then ApplyDefaultState() and RendererOpenGL::Init().
//   Shutdown: leave fullscreen, release and delete the context (failures logged, not fatal).
class RendererOpenGL : public Renderer {
public:
    RendererOpenGL();
    ~RendererOpenGL() override;

    // Reads the extension string of the current context (empty when the driver gives none).
    bool Init() override;
    void Clear(const ColorF& color) override;
    using Renderer::BindTexture;
    void BindTexture(Texture* texture, int unit) override;
    void BindTexture(Texture* texture) override;
    int CreateTexture(int width, int height, const void* pixels, PixelFormat format, TextureWrap wrap,
                      bool mipmap) override;
    void DeleteTexture(Texture* texture) override;
    bool SupportsNPOT() override;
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
    uint8_t* ColorToRGBA8(uint8_t* out, const ColorF& color) override;
    uint8_t* SwapRedBlue(uint8_t* out, const uint8_t* in) override;
    void DrawTriangleStrip(const Vertex* vertices, int vertexCount, int tag) override;
    void DrawIndexedTriangles(const Vertex* vertices, const uint16_t* indices, int unused, int triangleCount,
                              int tag) override;
    void DrawTriangles(const Vertex* vertices, int vertexCount, int tag) override;
    void CopyScreenToTexture(int width, int height, int textureId, bool mipmap) override;

    const std::string& GetExtensions() const { return extensions_; }
    // RGBA of a screen rectangle, rows top-down from its top edge (screenshots and tests).
    void ReadScreenPixels(int x, int y, int width, int height, std::vector<uint8_t>& rgba);

    // Tests only: report no NPOT support even where the driver has it, so that the
    // power-of-two padding runs on drivers (Mesa) that would not need it.
    static void ForceNoNPOT(bool on);
    // Tests only: fill every draw as asked (no blending skipped, no nearest sampling), to compare
    // the shortcuts' pixels against.
    static void ForceFullFill(bool on);

protected:
    // The start state of a fresh context: viewport, no culling, 2D texturing, smooth shading,
    // client arrays, depth range, modulate. Called by the subclass once its context is current.
    void ApplyDefaultState();

private:
    // What the cheaper fills need to know of a texture name.
    struct TextureFacts {
        int width = 0;
        int height = 0;
        bool opaque = false;
        bool mipmap = false;
        bool nearest = false;  // sampling switched to nearest for a draw that lays texels on pixels
    };

    void Upload(int name, int width, int height, const void* pixels, PixelFormat format, TextureWrap wrap,
                bool mipmap);
    void LoadModelView();
    // The draw target's transform: projection, view, world.
    void UpdateTarget();
    void PointArrays(const Vertex* vertices);
    // Per draw: blending off where an opaque source blends to itself, nearest sampling where
    // texels fall on pixels one to one. Both leave every pixel as the plain fill has it.
    void PrepareFill(const Vertex* vertices, int count, const uint16_t* indices, TriangleLayout layout);
    TextureFacts* BoundFacts();

    std::string extensions_;
    Matrix4 world_;
    Matrix4 view_;
    Matrix4 projection_;
    DrawTarget target_;
    std::unordered_map<unsigned, TextureFacts> textures_;
    int boundName_ = -1;
    bool blending_ = false;  // as the 2D layer asked
    bool blendOn_ = false;   // as GL has it
    bool lighting_ = false;
    BlendMode blendMode_ = BlendMode::Alpha;
};
