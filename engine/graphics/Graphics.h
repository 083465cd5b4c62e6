#pragma once
// Engine graphics: the 2D drawing layer in screen pixels (origin top left, y down, depth 2.0), over
// ActiveRenderer. Scenes, controls and effects draw through it.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/graphics/Geometry.h"
#include "engine/graphics/Renderer.h"

class Texture;

struct TileQuad {
    RectF rect;
    RectF uv;
};

struct FontQuad {
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    float leftU = 0.0f;
    float topV = 0.0f;
    float rightU = 0.0f;
    float bottomV = 0.0f;
    float angle = 0.0f;  // degrees, clockwise on the screen
    ColorF color;
};

struct QuadCorner {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

// One saved level each for the blend mode and the scissor; an empty rectangle
// (x1 == x2 and y1 == y2) means no scissor.
struct RenderStateBlock {
    Matrix4 world;
    Matrix4 view;
    Matrix4 projection;
    TextureWrap textureWrap = TextureWrap::Clamp;
    ColorWriteMask colorMask = ColorWriteMask::All;
    BlendMode blendMode = BlendMode::Alpha;
    BlendMode previousBlendMode = BlendMode::Alpha;
    CompareFunc alphaFunc = CompareFunc::GreaterEqual;
    int alphaReference = 1;
    uint8_t flags[RenderFlagCount] = {};
    RectF scissor;
    RectF previousScissor;
};

extern float ScreenWidth;
extern float ScreenHeight;
// The texture last bound through SetTexture, or null.
extern Texture* CurrentTexture;
extern RenderStateBlock RenderState;

// Renderer::Init, then the screen size and the render state. Once it has succeeded, later
// calls return true and change nothing. A failure goes to the graphics failure handler.
bool InitGraphics();
bool GraphicsInitialized();
void UpdateScreenSize();
void ResetRenderState();
void ApplyRenderState();
// Screen 1 x 1, no current texture, zero scissors, not initialised (CreateRenderer calls it).
void ResetGraphicsStartValues();

// Called once, with a message for the player, when no drawing context can be made. The platform
// shows a message box and ends the process with a non-zero status; without a handler the
// message is logged and the process exits with status 1.
using GraphicsFailureHandler = void (*)(const char* message);
void SetGraphicsFailureHandler(GraphicsFailureHandler handler);

void ChangeBlendMode(BlendMode mode);
void RestoreBlendMode();
void ChangeScissor(const RectF& rect);
void RestoreScissor();

// Binds lazily (loading at the first bind) and skips a bind that is already in place.
void SetTexture(Texture* texture);
// Forgets the bound texture so that the next SetTexture binds again (atlas reloads, deletes).
void InvalidateTextureCache();
// Renderers report every texture name they bind (binds and uploads, -1 for none), so a bind
// made behind SetTexture's back is never mistaken for the current texture's.
void NoteTextureBound(int id);

// Corners and colours in the order top-left, top-right, bottom-left, bottom-right.
void DrawQuad(const QuadCorner corners[4], const RectF& uv, const ColorF colors[4]);
void DrawSprite(const PointF& centre, const PointF& size, const RectF& uv, int unused = 0);
void DrawRect(const RectF& rect, const RectF& uv, const ColorF& color, float z);
void DrawRotatedRect(const RectF& rect, float angle, const RectF& uv, const ColorF& color);
void DrawFullScreen(int unused = 0);
// A screen-sized quad of the current texture, the image taken as square and cropped.
void DrawBackground(const PointF& centre, int unused = 0);
// The same picture, still centred there, grown as far as it takes to cover the whole screen.
void DrawBackgroundCovering(const PointF& centre);
// uv already in texture space, times scale; the texture's uv transform is not applied.
void DrawTileList(const std::vector<TileQuad>& tiles, const PointF& scale);
void DrawQuadBatch(const std::vector<FontQuad>& quads, const PointF& scale);

// Grow-only shared vertex array for the batch draws.
void EnsureVertexBuffer(size_t count);
Vertex* VertexBuffer();
size_t VertexBufferCapacity();
void ReleaseVertexBuffer();
