#include "engine/graphics/FillShortcuts.h"

#include <cmath>
#include <cstddef>
#include <cstring>

namespace {

// How far from a whole texel a vertex may sit, in texels, for a pixel centre to still read its
// texel alone: far below what bilinear weights resolve.
constexpr float TexelSlack = 1.0f / 1024.0f;

bool AllBytesFull(const uint8_t* bytes, size_t count, size_t stride) {
    for (size_t i = 0; i < count; i += stride)
        if (bytes[i] != 255) return false;
    return true;
}

struct Offset {
    float s = 0.0f;
    float t = 0.0f;
};

// Texel minus pixel at the vertex, in screen pixels from the top left; false off the flat 2D case.
bool TexelOffset(const Vertex& vertex, const DrawTarget& target, int textureWidth, int textureHeight,
                 Offset& out) {
    const float* m = target.transform.m;
    float clip[4];
    for (int i = 0; i < 4; ++i)
        clip[i] = m[i] * vertex.x + m[4 + i] * vertex.y + m[8 + i] * vertex.z + m[12 + i];
    // Only an orthographic draw keeps texels evenly spread over the pixels.
    if (std::fabs(clip[3] - 1.0f) > 1e-6f) return false;
    float x = (clip[0] + 1.0f) * 0.5f * static_cast<float>(target.width);
    float y = (1.0f - clip[1]) * 0.5f * static_cast<float>(target.height);
    out.s = vertex.u * static_cast<float>(textureWidth) - x;
    out.t = vertex.v * static_cast<float>(textureHeight) - y;
    return std::isfinite(out.s) && std::isfinite(out.t);
}

bool SameWholeOffset(const Offset& a, const Offset& b) {
    float s = std::round(a.s);
    float t = std::round(a.t);
    return std::fabs(a.s - s) <= TexelSlack && std::fabs(a.t - t) <= TexelSlack &&
           std::fabs(b.s - s) <= TexelSlack && std::fabs(b.t - t) <= TexelSlack;
}

}  // namespace

bool PixelsOpaque(const void* pixels, int width, int height, PixelFormat format) {
    if (!pixels || width <= 0 || height <= 0) return false;
    size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    const uint8_t* bytes = static_cast<const uint8_t*>(pixels);
    switch (format) {
        case PixelFormat::RGB:
        case PixelFormat::RGBAlt:
            return true;
        case PixelFormat::RGBA:
            return AllBytesFull(bytes + 3, count * 4 - 3, 4);
        case PixelFormat::Alpha:
            return AllBytesFull(bytes, count, 1);
        case PixelFormat::RGBA4444:
            // Native 16-bit pixels, alpha in the low four bits.
            for (size_t i = 0; i < count; ++i) {
                uint16_t pixel;
                std::memcpy(&pixel, bytes + i * 2, 2);
                if ((pixel & 0xF) != 0xF) return false;
            }
            return true;
    }
    return false;
}

bool VerticesOpaque(const Vertex* vertices, int vertexCount, const uint16_t* indices, int indexCount) {
    if (!vertices) return false;
    if (indices) {
        for (int i = 0; i < indexCount; ++i)
            if (vertices[indices[i]].a != 255) return false;
        return true;
    }
    for (int i = 0; i < vertexCount; ++i)
        if (vertices[i].a != 255) return false;
    return true;
}

bool TexelsOnPixels(const Vertex* vertices, int count, const uint16_t* indices, TriangleLayout layout,
                    const DrawTarget& target, int textureWidth, int textureHeight) {
    if (!vertices || count < 3 || textureWidth <= 0 || textureHeight <= 0) return false;
    if (target.width <= 0 || target.height <= 0) return false;
    if (layout == TriangleLayout::List && count % 3 != 0) return false;
    int triangles = layout == TriangleLayout::List ? count / 3 : count - 2;
    for (int tri = 0; tri < triangles; ++tri) {
        int first = layout == TriangleLayout::List ? tri * 3 : tri;
        Offset corner[3];
        for (int k = 0; k < 3; ++k) {
            int at = first + k;
            const Vertex& vertex = vertices[indices ? indices[at] : at];
            if (!TexelOffset(vertex, target, textureWidth, textureHeight, corner[k])) return false;
        }
        // One shift for all three corners: the triangle's texels neither stretch nor turn.
        if (!SameWholeOffset(corner[0], corner[1]) || !SameWholeOffset(corner[0], corner[2])) return false;
    }
    return true;
}
