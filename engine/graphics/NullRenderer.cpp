/*
 * Stands in for a drawing backend by turning the drawing, state and texture operations it receives
 * into RendererCall entries, kept in order of arrival. Record appends an entry, and the calling
 * method fills in the fields that suit its arguments; CountCalls and LastCall then search that log
 * by name. Textures live beside the log in a map keyed by id, which CreateTexture fills and
 * DeleteTexture only flags. The colour helpers write to the caller's buffer and leave no entry.
 */
#include "engine/graphics/NullRenderer.h"

#include <cstring>

#include "engine/graphics/Graphics.h"
#include "engine/graphics/Texture.h"

namespace {

// A format outside the switch yields 0, which makes CreateTexture keep no pixels for it.
size_t BytesPerPixel(PixelFormat format) {
    switch (format) {
        case PixelFormat::RGB:
        case PixelFormat::RGBAlt:
            return 3;
        case PixelFormat::RGBA:
            return 4;
        case PixelFormat::RGBA4444:
            return 2;
        case PixelFormat::Alpha:
            return 1;
    }
    return 0;
}

}  // namespace

// The reference points into the calls vector, so it must be filled in before the next Record,
// which may reallocate the storage.
RendererCall& NullRenderer::Record(const std::string& name) {
    calls.emplace_back();
    calls.back().name = name;
    return calls.back();
}

bool NullRenderer::Init() {
    ++initCount;
    Record("Init");
    return initResult;
}

void NullRenderer::Shutdown() {
    Record("Shutdown");
}
void NullRenderer::Clear(const ColorF& color) {
    Record("Clear").color = color;
}
void NullRenderer::BeginFrame() {
    Record("BeginFrame");
}
void NullRenderer::EndFrame() {
    Record("EndFrame");
}

void NullRenderer::BindTexture(Texture* texture) {
    // A null texture is a valid request to unbind and is logged as -1, an id CreateTexture never
    // hands out.
    boundTextureId = texture ? EffectiveRendererId(texture) : -1;
    NoteTextureBound(boundTextureId);
    Record("BindTexture").ints = {boundTextureId};
}

int NullRenderer::CreateTexture(int width, int height, const void* pixels, PixelFormat format,
                                TextureWrap wrap, bool mipmap) {
    // Ids only go up, so a deleted texture's entry is not overwritten by a later one.
    int id = nextTextureId_++;
    NullTexture& texture = textures[id];
    texture.width = width;
    texture.height = height;
    texture.format = format;
    texture.wrap = wrap;
    texture.mipmap = mipmap;
    // Negative sides become 0 before the cast, since -1 as a size_t would be enormous. A 4 by 2
    // RGB image gives 3 * 4 * 2 = 24 bytes.
    size_t bytes = BytesPerPixel(format) * static_cast<size_t>(width > 0 ? width : 0) *
                   static_cast<size_t>(height > 0 ? height : 0);
    if (pixels && bytes > 0) {
        const uint8_t* begin = static_cast<const uint8_t*>(pixels);
        texture.pixels.assign(begin, begin + bytes);
    }
    // Uploading binds the new name, as GL does.
    boundTextureId = id;
    NoteTextureBound(id);
    Record("CreateTexture").ints = {width,  height, static_cast<int>(format), static_cast<int>(wrap),
                                    mipmap, id};
    return id;
}

void NullRenderer::DeleteTexture(Texture* texture) {
    // Recorded before the early return, so deleting null or an atlas member still shows in the
    // log, with empty ints.
    Record("DeleteTexture");
    if (!texture || texture->atlas) return;
    auto found = textures.find(texture->rendererId);
    // The entry stays in the map so that its size and pixels can still be read after deletion.
    if (found != textures.end()) found->second.deleted = true;
    InvalidateTextureCache();
    // Nothing may be recorded since the Record above, because calls.back() must still be the
    // DeleteTexture entry. The id is also read before the next line resets it to -1.
    calls.back().ints = {texture->rendererId};
    texture->rendererId = -1;
}

void NullRenderer::SetWorldMatrix(const Matrix4& matrix) {
    Record("SetWorldMatrix").matrix = matrix;
}
void NullRenderer::SetViewMatrix(const Matrix4& matrix) {
    Record("SetViewMatrix").matrix = matrix;
}
void NullRenderer::SetProjectionMatrix(const Matrix4& matrix) {
    Record("SetProjectionMatrix").matrix = matrix;
}
void NullRenderer::SetTextureWrap(TextureWrap wrap) {
    Record("SetTextureWrap").ints = {static_cast<int>(wrap)};
}
void NullRenderer::SetColorMask(ColorWriteMask mask) {
    Record("SetColorMask").ints = {static_cast<int>(mask)};
}
void NullRenderer::SetBlendMode(BlendMode mode) {
    Record("SetBlendMode").ints = {static_cast<int>(mode)};
}

void NullRenderer::SetAlphaFunc(CompareFunc func, int reference) {
    Record("SetAlphaFunc").ints = {static_cast<int>(func), reference};
}

void NullRenderer::SetDepthFunc(CompareFunc func) {
    Record("SetDepthFunc").ints = {static_cast<int>(func)};
}

void NullRenderer::SetState(RenderFlag flag, bool on) {
    Record("SetState").ints = {static_cast<int>(flag), on ? 1 : 0};
}

void NullRenderer::SetScissor(const RectF& rect) {
    Record("SetScissor").rect = rect;
}
void NullRenderer::DisableScissor() {
    Record("DisableScissor");
}
void NullRenderer::SetViewport() {
    // With no parameters to hide them, these are the renderer's own width and height fields.
    Record("SetViewport").ints = {width, height};
}

uint8_t* NullRenderer::ColorToRGBA8(uint8_t* out, const ColorF& color) {
    ColorToBytes(out, color);
    return out;
}

uint8_t* NullRenderer::SwapRedBlue(uint8_t* out, const uint8_t* in) {
    // The temporary lets out and in be the same buffer. Bytes 10, 20, 30, 40 come out as 30, 20,
    // 10, 40.
    uint8_t swapped[4] = {in[2], in[1], in[0], in[3]};
    std::memcpy(out, swapped, 4);
    return out;
}

void NullRenderer::DrawTriangleStrip(const Vertex* vertices, int vertexCount, int tag) {
    RendererCall& call = Record("DrawTriangleStrip");
    call.ints = {vertexCount, tag};
    // The vertices are copied, so the log stays readable after the caller reuses its array.
    if (vertices && vertexCount > 0) call.vertices.assign(vertices, vertices + vertexCount);
}

void NullRenderer::DrawIndexedTriangles(const Vertex* vertices, const uint16_t* indices, int unused,
                                        int triangleCount, int tag) {
    RendererCall& call = Record("DrawIndexedTriangles");
    call.ints = {unused, triangleCount, tag};
    if (!vertices || !indices || triangleCount <= 0) return;
    call.indices.assign(indices, indices + static_cast<size_t>(triangleCount) * 3);
    // The caller passes no vertex count, so it is derived from the largest index. Indices 0, 1, 2,
    // 2, 1, 3 give 3, and four vertices are copied; the vertex array must reach that far.
    uint16_t highest = 0;
    for (uint16_t index : call.indices) highest = index > highest ? index : highest;
    call.vertices.assign(vertices, vertices + highest + 1);
}

void NullRenderer::DrawTriangles(const Vertex* vertices, int vertexCount, int tag) {
    RendererCall& call = Record("DrawTriangles");
    call.ints = {vertexCount, tag};
    if (vertices && vertexCount > 0) call.vertices.assign(vertices, vertices + vertexCount);
}

void NullRenderer::CopyScreenToTexture(int width, int height, int textureId, bool mipmap) {
    Record("CopyScreenToTexture").ints = {width, height, textureId, mipmap};
}

int NullRenderer::CountCalls(const std::string& name) const {
    int count = 0;
    for (const RendererCall& call : calls) count += call.name == name;
    return count;
}

// Searches from the newest entry back. The pointer goes stale once another call is recorded or the
// log is cleared.
const RendererCall* NullRenderer::LastCall(const std::string& name) const {
    for (auto it = calls.rbegin(); it != calls.rend(); ++it) {
        if (it->name == name) return &*it;
    }
    return nullptr;
}
