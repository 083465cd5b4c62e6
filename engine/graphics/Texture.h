#pragma once
// Engine graphics: one image by file name, stand-alone or a member of an atlas.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/graphics/Geometry.h"

class TextureAtlas;

// One image by file name, owned by the texture manager; callers keep plain pointers.
class Texture {
public:
    explicit Texture(const std::string& name);

    // Atlas members take theirs from the atlas; others map 0..1 onto the image part.
    void UpdateUV();
    // The stand-alone rule alone: offset 0, scale image size / texture size.
    void UpdateOwnUV();

    std::string name;
    int imageWidth = 0;
    int imageHeight = 0;
    int textureWidth = 0;
    int textureHeight = 0;
    TextureAtlas* atlas = nullptr;
    // One bit per two horizontal pixels, rows of ceil(width / 16) bytes; empty = no mask.
    std::vector<uint8_t> hitMask;
    int rendererId = -1;  // -1: not loaded
    // The largest block of the image whose every pixel is fully opaque, found when the pixels are
    // loaded; empty when none is known.
    PixelRect opaqueArea;
    // Above 0: nothing below the top usedRows rows of the image is ever drawn (a font page whose
    // glyphs fill only its top), so only those rows are uploaded; the uv scale then maps the
    // image's rows onto the shorter texture.
    int usedRows = 0;
    PointF uvOffset{0.0f, 0.0f};
    PointF uvScale{1.0f, 1.0f};
};

// The id the renderer binds for this texture: its atlas image's for a member; -1 when none.
int EffectiveRendererId(const Texture* texture);
// The texture that holds the pixels: the atlas image for a member, else the texture itself.
Texture* PixelOwner(Texture* texture);
