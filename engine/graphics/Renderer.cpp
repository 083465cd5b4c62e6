/*
 * Holds the one renderer that drawing code reaches through ActiveRenderer, plus the base class
 * bodies a back end may leave alone: they do nothing, report failure or give a 1 x 1 size. A
 * factory set beforehand decides what CreateRenderer builds, and OwnedRenderer keeps the object
 * alive while ActiveRenderer only points at it.
 */
#include "engine/graphics/Renderer.h"

#include "engine/graphics/Graphics.h"
#include "engine/graphics/NullRenderer.h"

Renderer* ActiveRenderer = nullptr;

namespace {

RendererFactory Factory = nullptr;
std::unique_ptr<Renderer> OwnedRenderer;

// The cast truncates, so 0.5 gives 127.5 and then 127; only 1.0 and above reach 255.
uint8_t ComponentToByte(float value) {
    // NaN fails both tests and becomes 0.
    if (!(value > 0.0f)) return 0;
    if (value >= 1.0f) return 255;
    return static_cast<uint8_t>(value * 255.0f);
}

}  // namespace

Vertex MakeVertex(float x, float y, float z, float u, float v, const uint8_t rgba[4]) {
    Vertex vertex;
    vertex.x = x;
    vertex.y = y;
    vertex.z = z;
    vertex.r = rgba[0];
    vertex.g = rgba[1];
    vertex.b = rgba[2];
    vertex.a = rgba[3];
    vertex.u = u;
    vertex.v = v;
    return vertex;
}

Renderer::~Renderer() = default;
bool Renderer::Init() {
    return false;
}
void Renderer::Shutdown() {}
void Renderer::Clear(const ColorF&) {}
void Renderer::BeginFrame() {}
void Renderer::EndFrame() {}
void Renderer::BindTexture(Texture*, int) {}
void Renderer::BindTexture(Texture*) {}
int Renderer::CreateTexture(int, int, const void*, PixelFormat, TextureWrap, bool) {
    return -1;
}
void Renderer::DeleteTexture(Texture*) {}
bool Renderer::SupportsNPOT() {
    return false;
}
void Renderer::SetViewport() {}
int Renderer::GetWidth() {
    return 1;
}
int Renderer::GetHeight() {
    return 1;
}
void Renderer::CopyScreenToTexture(int, int, int, bool) {}

void ColorToBytes(uint8_t* out, const ColorF& color) {
    out[0] = ComponentToByte(color.r);
    out[1] = ComponentToByte(color.g);
    out[2] = ComponentToByte(color.b);
    out[3] = ComponentToByte(color.a);
}

void SetRendererFactory(RendererFactory factory) {
    Factory = factory;
}

// A factory that returns null also ends in a NullRenderer, so the result is never null.
// ActiveRenderer is set before the start values are reset.
Renderer* CreateRenderer() {
    std::unique_ptr<Renderer> made = Factory ? Factory() : nullptr;
    if (!made) made = std::make_unique<NullRenderer>();
    OwnedRenderer = std::move(made);
    ActiveRenderer = OwnedRenderer.get();
    ResetGraphicsStartValues();
    return ActiveRenderer;
}

void DestroyRenderer() {
    // A pointer that was aimed at some other renderer is left as it is.
    if (ActiveRenderer == OwnedRenderer.get()) ActiveRenderer = nullptr;
    OwnedRenderer.reset();
}
