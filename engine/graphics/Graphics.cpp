/*
 * Turns rectangles, sprites and lists of quads into vertices for ActiveRenderer, and keeps in
 * RenderState a copy of the state sent to it. InitGraphics comes first: it reads the screen size
 * that the projection and the background draws depend on. Single quads pass through DrawQuad,
 * which applies the current texture's uv transform; lists fill one shared vertex array, six
 * vertices to a quad, and skip that transform. SetTexture weighs CurrentTexture against the id
 * last reported through NoteTextureBound to decide whether a bind is needed.
 */
#include "engine/graphics/Graphics.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <new>

#include "engine/core/Log.h"
#include "engine/graphics/Texture.h"
#include "engine/graphics/TextureManager.h"

float ScreenWidth = 1.0f;
float ScreenHeight = 1.0f;
Texture* CurrentTexture = nullptr;
RenderStateBlock RenderState;

namespace {

// The name the renderer last bound, whoever asked for it; NotBound when unknown.
constexpr int NotBound = -2;
// -2 keeps "unknown" apart from -1, which renderers report when no texture is bound.
int BoundTextureId = NotBound;

bool Initialized = false;
bool FailureReported = false;
GraphicsFailureHandler FailureHandler = nullptr;

std::unique_ptr<Vertex[]> Vertices;
size_t VertexCapacity = 0;

constexpr float QuadDepth = 2.0f;

void DefaultFailureHandler(const char* message) {
    DebugLog("%s\n", message);
    std::exit(1);
}

// Both sides must be zero. A rectangle such as (5, 0, 5, 10) has no width but is not empty here,
// so it still reaches SetScissor.
bool IsEmpty(const RectF& rect) {
    return rect.x1 == rect.x2 && rect.y1 == rect.y2;
}

void ApplyScissor(const RectF& rect) {
    if (!ActiveRenderer) return;
    if (IsEmpty(rect)) {
        ActiveRenderer->DisableScissor();
    } else {
        ActiveRenderer->SetScissor(rect);
    }
}

// Maps screen pixels to clip space with y turned over. At width 800, x = 0 gives -1 and x = 800
// gives 1; y = 0 gives 1, the top, and y = height gives -1. Depth 10 maps to -1 and depth -100 to
// 1, so QuadDepth lies inside the range.
Matrix4 OrthoProjection(float width, float height) {
    Matrix4 projection;
    projection.m[0] = 2.0f / width;
    projection.m[5] = -2.0f / height;
    projection.m[10] = -1.0f / 55.0f;
    projection.m[12] = -1.0f;
    projection.m[13] = 1.0f;
    projection.m[14] = -45.0f / 55.0f;
    projection.m[15] = 1.0f;
    return projection;
}

// The rectangle's corners, turned about its centre: top-left, top-right, bottom-left, bottom-right.
void RotatedCorners(float x1, float y1, float x2, float y2, float angle, QuadCorner out[4]) {
    float cx = (x1 + x2) * 0.5f;
    float cy = (y1 + y2) * 0.5f;
    float sine = 0.0f;
    float cosine = 1.0f;
    SinCos(angle * DegToRad, sine, cosine);
    const float xs[4] = {x1, x2, x1, x2};
    const float ys[4] = {y1, y1, y2, y2};
    for (int i = 0; i < 4; ++i) {
        float dx = xs[i] - cx;
        float dy = ys[i] - cy;
        // With y pointing down, a positive angle turns clockwise on the screen: at 90 degrees the
        // offset (10, 0) becomes (0, 10), straight below the centre.
        out[i].x = cx + dx * cosine - dy * sine;
        out[i].y = cy + dy * cosine + dx * sine;
        out[i].z = QuadDepth;
    }
}

// Two triangles: top-left, top-right, bottom-left and top-right, bottom-right, bottom-left.
void WriteSixVertices(Vertex* out, const QuadCorner corners[4], float u1, float v1, float u2, float v2,
                      const uint8_t rgba[4]) {
    // Corners 1 and 2 appear twice because they end the shared diagonal; both triangles run the
    // same way round.
    static const int kOrder[6] = {0, 1, 2, 1, 3, 2};
    const float us[4] = {u1, u2, u1, u2};
    const float vs[4] = {v1, v1, v2, v2};
    for (int i = 0; i < 6; ++i) {
        int c = kOrder[i];
        out[i] = MakeVertex(corners[c].x, corners[c].y, QuadDepth, us[c], vs[c], rgba);
    }
}

void AxisCorners(float x1, float y1, float x2, float y2, QuadCorner out[4]) {
    out[0] = {x1, y1, QuadDepth};
    out[1] = {x2, y1, QuadDepth};
    out[2] = {x1, y2, QuadDepth};
    out[3] = {x2, y2, QuadDepth};
}

// Gives 0 when the shared array is too small, as after a failed allocation, or when the count does
// not fit an int. Three quads need 18 vertices, so a capacity of 12 yields 0 and the callers write
// nothing.
int BatchVertexCount(size_t records) {
    size_t wanted = records * 6;
    if (wanted > VertexCapacity) return 0;
    return wanted > static_cast<size_t>(std::numeric_limits<int>::max()) ? 0 : static_cast<int>(wanted);
}

}  // namespace

void SetGraphicsFailureHandler(GraphicsFailureHandler handler) {
    FailureHandler = handler;
}

bool GraphicsInitialized() {
    return Initialized;
}

bool InitGraphics() {
    if (Initialized) return true;
    if (ActiveRenderer && ActiveRenderer->Init()) {
        Initialized = true;
        // The size is read before the reset because ResetRenderState builds the projection from
        // it; ApplyRenderState then sends the finished block to the renderer.
        UpdateScreenSize();
        ResetRenderState();
        ApplyRenderState();
        return true;
    }
    if (!FailureReported) {
        // Set before the handler runs, so a handler that calls InitGraphics again does not get a
        // second report. Later failures just return false.
        FailureReported = true;
        (FailureHandler ? FailureHandler : DefaultFailureHandler)(
            "Corbalune cannot start: no OpenGL drawing context could be created on this display.");
    }
    return false;
}

// The failure handler and the vertex array stay as they are. Clearing FailureReported lets a new
// failure be reported again.
void ResetGraphicsStartValues() {
    ScreenWidth = 1.0f;
    ScreenHeight = 1.0f;
    CurrentTexture = nullptr;
    BoundTextureId = NotBound;
    RenderState.scissor = RectF();
    RenderState.previousScissor = RectF();
    Initialized = false;
    FailureReported = false;
}

// Only stores the new projection; ApplyRenderState is what passes it to the renderer.
void UpdateScreenSize() {
    if (!ActiveRenderer) return;
    ScreenWidth = static_cast<float>(ActiveRenderer->GetWidth());
    ScreenHeight = static_cast<float>(ActiveRenderer->GetHeight());
    RenderState.projection = OrthoProjection(ScreenWidth, ScreenHeight);
}

// Changes the block alone and sends nothing. The scissor, its saved copy and the saved blend mode
// keep their values.
void ResetRenderState() {
    RenderState.world = IdentityMatrix;
    RenderState.view = IdentityMatrix;
    RenderState.projection = OrthoProjection(ScreenWidth, ScreenHeight);
    RenderState.textureWrap = TextureWrap::Clamp;
    RenderState.colorMask = ColorWriteMask::All;
    RenderState.blendMode = BlendMode::Alpha;
    RenderState.alphaFunc = CompareFunc::GreaterEqual;
    RenderState.alphaReference = 1;
    // Indexed by RenderFlag value: number 3 is the one that starts on.
    const uint8_t flags[RenderFlagCount] = {0, 0, 0, 1, 0};
    for (int i = 0; i < RenderFlagCount; ++i) RenderState.flags[i] = flags[i];
}

void ApplyRenderState() {
    if (!ActiveRenderer) return;
    for (int i = 0; i < RenderFlagCount; ++i) {
        ActiveRenderer->SetState(static_cast<RenderFlag>(i), RenderState.flags[i] != 0);
    }
    ActiveRenderer->SetWorldMatrix(RenderState.world);
    ActiveRenderer->SetViewMatrix(RenderState.view);
    ActiveRenderer->SetProjectionMatrix(RenderState.projection);
    ActiveRenderer->SetTextureWrap(RenderState.textureWrap);
    ActiveRenderer->SetColorMask(RenderState.colorMask);
    ActiveRenderer->SetBlendMode(RenderState.blendMode);
    ActiveRenderer->SetAlphaFunc(RenderState.alphaFunc, RenderState.alphaReference);
    // Goes through ApplyScissor because an empty rectangle has to disable the scissor, not set one
    // of no size.
    ApplyScissor(RenderState.scissor);
}

// There is one saved level, so changes do not nest: after a second change the mode from before the
// first is lost, and restoring twice gives the same mode both times. The block is updated even
// without a renderer, and a later ApplyRenderState sends it.
void ChangeBlendMode(BlendMode mode) {
    RenderState.previousBlendMode = RenderState.blendMode;
    RenderState.blendMode = mode;
    if (ActiveRenderer) ActiveRenderer->SetBlendMode(mode);
}

void RestoreBlendMode() {
    RenderState.blendMode = RenderState.previousBlendMode;
    if (ActiveRenderer) ActiveRenderer->SetBlendMode(RenderState.blendMode);
}

// The new rectangle replaces the current one and is not intersected with it. As with the blend
// mode, only the scissor just before this call can be restored.
void ChangeScissor(const RectF& rect) {
    RenderState.previousScissor = RenderState.scissor;
    RenderState.scissor = rect;
    ApplyScissor(rect);
}

void RestoreScissor() {
    RenderState.scissor = RenderState.previousScissor;
    ApplyScissor(RenderState.scissor);
}

// CurrentTexture is left alone on purpose: if another name was bound meanwhile, the two no longer
// agree and the next SetTexture binds again.
void NoteTextureBound(int id) {
    BoundTextureId = id;
}

void InvalidateTextureCache() {
    CurrentTexture = nullptr;
    BoundTextureId = NotBound;
}

void SetTexture(Texture* texture) {
    if (!ActiveRenderer) return;
    if (!texture) {
        // Unbinding is not cached; the renderer is told each time.
        ActiveRenderer->BindTexture(nullptr);
        CurrentTexture = nullptr;
        return;
    }
    // The same texture is skipped only while the renderer still holds its name bound: an unload,
    // a reload, an upload or a bind elsewhere changes one of the two ids.
    if (texture == CurrentTexture && EffectiveRendererId(texture) == BoundTextureId) return;
    // An id of -1 calls for a load, which has to come before the bind so that there is a name to
    // bind.
    if (EffectiveRendererId(texture) == -1) LoadTexture(texture);
    CurrentTexture = texture;
    // BoundTextureId is not written here; it follows when the renderer reports the bind through
    // NoteTextureBound.
    ActiveRenderer->BindTexture(texture);
}

void DrawQuad(const QuadCorner corners[4], const RectF& uv, const ColorF colors[4]) {
    if (!ActiveRenderer) return;
    float u1 = uv.x1, v1 = uv.y1, u2 = uv.x2, v2 = uv.y2;
    if (CurrentTexture) {
        const PointF& scale = CurrentTexture->uvScale;
        const PointF& offset = CurrentTexture->uvOffset;
        // Maps uv given relative to the picture into the texture that holds it: with scale 0.5 and
        // offset 0.25, 0 to 1 becomes 0.25 to 0.75. Without a current texture the uv passes
        // unchanged.
        u1 = u1 * scale.x + offset.x;
        u2 = u2 * scale.x + offset.x;
        v1 = v1 * scale.y + offset.y;
        v2 = v2 * scale.y + offset.y;
    }
    const float us[4] = {u1, u2, u1, u2};
    const float vs[4] = {v1, v1, v2, v2};
    Vertex quad[4];
    for (int i = 0; i < 4; ++i) {
        uint8_t rgba[4];
        ActiveRenderer->ColorToRGBA8(rgba, colors[i]);
        quad[i] = MakeVertex(corners[i].x, corners[i].y, corners[i].z, us[i], vs[i], rgba);
    }
    // Four corners in this order make a strip of two triangles sharing the top-right to
    // bottom-left edge, so no vertex is repeated. The shared array is not touched.
    ActiveRenderer->DrawTriangleStrip(quad, 4, -1);
}

void DrawSprite(const PointF& centre, const PointF& size, const RectF& uv, int) {
    QuadCorner corners[4];
    float halfW = size.x * 0.5f;
    float halfH = size.y * 0.5f;
    AxisCorners(centre.x - halfW, centre.y - halfH, centre.x + halfW, centre.y + halfH, corners);
    const ColorF colors[4] = {WhiteColor, WhiteColor, WhiteColor, WhiteColor};
    DrawQuad(corners, uv, colors);
}

void DrawRect(const RectF& rect, const RectF& uv, const ColorF& color, float z) {
    QuadCorner corners[4];
    AxisCorners(rect.x1, rect.y1, rect.x2, rect.y2, corners);
    // AxisCorners fills in QuadDepth, so the caller's depth has to be written afterwards.
    for (QuadCorner& corner : corners) corner.z = z;
    const ColorF colors[4] = {color, color, color, color};
    DrawQuad(corners, uv, colors);
}

void DrawRotatedRect(const RectF& rect, float angle, const RectF& uv, const ColorF& color) {
    QuadCorner corners[4];
    RotatedCorners(rect.x1, rect.y1, rect.x2, rect.y2, angle, corners);
    const ColorF colors[4] = {color, color, color, color};
    DrawQuad(corners, uv, colors);
}

void DrawFullScreen(int) {
    DrawBackground(PointF(ScreenWidth * 0.5f, ScreenHeight * 0.5f));
}

namespace {

// A square picture over a w x h quad centred on the centre, cropped to the quad's shape.
void DrawCroppedSquare(const PointF& centre, float w, float h) {
    QuadCorner corners[4];
    AxisCorners(centre.x - w * 0.5f, centre.y - h * 0.5f, centre.x + w * 0.5f, centre.y + h * 0.5f, corners);
    RectF uv;
    // The longer side of the quad shows the full image and the shorter one a centred part, which
    // keeps the picture undistorted. For 600 x 800, w / (2h) is 0.375, so u runs from 0.125 to
    // 0.875 and v from 0 to 1.
    if (w < h) {
        uv = RectF(0.5f - w / (2.0f * h), 0.0f, 0.5f + w / (2.0f * h), 1.0f);
    } else {
        uv = RectF(0.0f, 0.5f - h / (2.0f * w), 1.0f, 0.5f + h / (2.0f * w));
    }
    const ColorF colors[4] = {WhiteColor, WhiteColor, WhiteColor, WhiteColor};
    DrawQuad(corners, uv, colors);
}

}  // namespace

void DrawBackground(const PointF& centre, int) {
    DrawCroppedSquare(centre, ScreenWidth, ScreenHeight);
}

// Each side is twice the distance from the centre to the farther screen edge. On a screen 800 wide
// with centre.x at 300, w is 2 x 500 = 1000, and the quad spans -200 to 800.
void DrawBackgroundCovering(const PointF& centre) {
    float w = 2.0f * std::max(centre.x, ScreenWidth - centre.x);
    float h = 2.0f * std::max(centre.y, ScreenHeight - centre.y);
    DrawCroppedSquare(centre, w, h);
}

void DrawTileList(const std::vector<TileQuad>& tiles, const PointF& scale) {
    if (!ActiveRenderer) return;
    EnsureVertexBuffer(tiles.size() * 6);
    int count = BatchVertexCount(tiles.size());
    uint8_t white[4];
    ActiveRenderer->ColorToRGBA8(white, WhiteColor);
    // A count of 0 means the array cannot hold the list, so the loop must not write to it; the
    // draw below then gets zero vertices.
    for (size_t i = 0; count > 0 && i < tiles.size(); ++i) {
        const TileQuad& tile = tiles[i];
        QuadCorner corners[4];
        AxisCorners(tile.rect.x1, tile.rect.y1, tile.rect.x2, tile.rect.y2, corners);
        WriteSixVertices(Vertices.get() + i * 6, corners, tile.uv.x1 * scale.x, tile.uv.y1 * scale.y,
                         tile.uv.x2 * scale.x, tile.uv.y2 * scale.y, white);
    }
    ActiveRenderer->DrawTriangles(Vertices.get(), count, -1);
}

void DrawQuadBatch(const std::vector<FontQuad>& quads, const PointF& scale) {
    if (!ActiveRenderer) return;
    EnsureVertexBuffer(quads.size() * 6);
    int count = BatchVertexCount(quads.size());
    for (size_t i = 0; count > 0 && i < quads.size(); ++i) {
        const FontQuad& quad = quads[i];
        QuadCorner corners[4];
        // Unturned quads skip the trigonometry and keep their exact edges.
        if (quad.angle == 0.0f) {
            AxisCorners(quad.left, quad.top, quad.right, quad.bottom, corners);
        } else {
            RotatedCorners(quad.left, quad.top, quad.right, quad.bottom, quad.angle, corners);
        }
        uint8_t rgba[4];
        ActiveRenderer->ColorToRGBA8(rgba, quad.color);
        WriteSixVertices(Vertices.get() + i * 6, corners, quad.leftU * scale.x, quad.topV * scale.y,
                         quad.rightU * scale.x, quad.bottomV * scale.y, rgba);
    }
    ActiveRenderer->DrawTriangles(Vertices.get(), count, -1);
}

// Growing discards the old contents, and pointers taken earlier from VertexBuffer become invalid.
// The old array is freed first, so the two never take up memory together.
void EnsureVertexBuffer(size_t count) {
    if (count <= VertexCapacity) return;
    Vertices.reset();
    VertexCapacity = 0;
    // Vertex's members start at zero, which clears position and uv.
    Vertices.reset(new (std::nothrow) Vertex[count]);
    // On failure the capacity stays 0 with a null pointer, which makes BatchVertexCount return 0
    // and lets a later call try again.
    if (Vertices) VertexCapacity = count;
}

Vertex* VertexBuffer() {
    return Vertices.get();
}
size_t VertexBufferCapacity() {
    return VertexCapacity;
}

void ReleaseVertexBuffer() {
    Vertices.reset();
    // Zeroed with the array, or EnsureVertexBuffer would take the freed space as still there.
    VertexCapacity = 0;
}
