#pragma once
#include <cstdint>

#include "engine/graphics/Geometry.h"
#include "engine/graphics/Renderer.h"

// Facts about a draw that let the GL back end fill it more cheaply with the very same pixels.
// Software GL spends most of a frame filling: blending and bilinear sampling cost per pixel.

// True when no pixel of the image lets anything through (RGB, or every alpha at its maximum).
// Null pixels (an upload without data) count as not opaque.
bool PixelsOpaque(const void* pixels, int width, int height, PixelFormat format);

// True when every vertex the draw reads has alpha 255. With indices, the vertices they name;
// without, the first vertexCount.
bool VerticesOpaque(const Vertex* vertices, int vertexCount, const uint16_t* indices = nullptr,
                    int indexCount = 0);

// Where the triangles land: the matrix from vertex to clip space and the viewport size in pixels.
struct DrawTarget {
    Matrix4 transform;
    int width = 0;
    int height = 0;
};

enum class TriangleLayout : int { List = 0, Strip = 1 };

// True when every triangle lays whole texels on whole pixels, one to one: a shift by whole texels,
// no scale, no turn, no mirror. Each pixel centre then falls on a texel centre, where nearest and
// bilinear sampling read the same colour. Indices, when given, pick the vertices.
bool TexelsOnPixels(const Vertex* vertices, int count, const uint16_t* indices, TriangleLayout layout,
                    const DrawTarget& target, int textureWidth, int textureHeight);
