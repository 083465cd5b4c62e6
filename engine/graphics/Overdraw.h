#pragma once
// Engine graphics: leaving out what a later opaque picture hides. Software GL spends most of a
// frame filling pixels; a layer drawn under a solid one fills pixels nobody sees. A scene that
// knows what it draws later passes the hidden areas here, and the earlier layer is drawn through
// scissors over the rest only: every pixel ends up as it would have.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/graphics/Geometry.h"
#include "engine/graphics/Renderer.h"

class Texture;

// The largest block of fully opaque pixels (alpha 255; all of an image without alpha). Rows are
// stride bytes apart. Empty for a format it cannot read or an image without such a pixel.
PixelRect LargestOpaqueArea(const uint8_t* pixels, int width, int height, size_t stride, PixelFormat format);

// The screen pixels that drawing the whole image of texture over rect (axis-aligned, white, the
// current render state, no scissor) sets to its own opaque texels whatever was under them; they
// lie inside the texture's opaque area, one pixel in from its edges and a texel's reach further in
// where the picture is scaled. False when the draw hides nothing for certain.
bool HiddenUnder(const Texture* texture, const RectF& rect, PixelRect& hidden);

// area less every rectangle of hidden, as rectangles that do not overlap.
void UncoveredParts(const PixelRect& area, const std::vector<PixelRect>& hidden,
                    std::vector<PixelRect>& parts);

// Runs draw, which fills no more than bounds, over the parts of bounds outside hidden: once as it
// is when nothing of hidden touches bounds, once per part under a scissor otherwise, not at all
// when all of it is hidden.
void DrawUncovered(const RectF& bounds, const std::vector<PixelRect>& hidden,
                   const std::function<void()>& draw);

// Tests only: every layer drawn whole, as without this.
void ForceDrawHidden(bool on);
