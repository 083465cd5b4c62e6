#include "engine/graphics/Overdraw.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/graphics/Graphics.h"
#include "engine/graphics/Texture.h"

namespace {

bool HiddenDrawnAnyway = false;

// How far inside an edge a pixel centre must lie to count as inside, in pixels: well above the
// rasteriser's sub-pixel step, and what float error leaves of a texel position.
constexpr float EdgeSlack = 1.0f / 64.0f;

bool Identity(const Matrix4& matrix) {
    return std::memcmp(matrix.m, IdentityMatrix.m, sizeof(matrix.m)) == 0;
}

bool Flag(RenderFlag flag) {
    return RenderState.flags[static_cast<int>(flag)] != 0;
}

// Whether what the current state does with a white, fully opaque texel is to write that texel.
bool OpaqueTexelWins() {
    if (Flag(RenderFlag::Lighting) || Flag(RenderFlag::DepthTest)) return false;
    if (RenderState.colorMask != ColorWriteMask::All) return false;
    if (Flag(RenderFlag::Blending)) {
        BlendMode mode = RenderState.blendMode;
        if (mode != BlendMode::Alpha && mode != BlendMode::AlphaAlt && mode != BlendMode::Premultiplied &&
            mode != BlendMode::Copy)
            return false;
    }
    if (Flag(RenderFlag::AlphaTest)) {
        int reference = RenderState.alphaReference;
        switch (RenderState.alphaFunc) {
            case CompareFunc::Always:
                break;
            case CompareFunc::GreaterEqual:
            case CompareFunc::LessEqual:
                if (RenderState.alphaFunc == CompareFunc::GreaterEqual ? reference > 255 : reference < 255)
                    return false;
                break;
            case CompareFunc::Greater:
                if (reference >= 255) return false;
                break;
            default:
                return false;
        }
    }
    return Identity(RenderState.world) && Identity(RenderState.view);
}

// Whole pixels from a float that a layout (or a hostile file behind it) may have made huge or not
// a number: far off screen either way, and never an undefined conversion.
int WholePixel(float v) {
    constexpr float Limit = 1 << 24;
    if (!(v > -Limit)) return -static_cast<int>(Limit);
    return v < Limit ? static_cast<int>(v) : static_cast<int>(Limit);
}

// The pixels along one axis whose samples read only opaque texels: the quad spans lo..hi on the
// screen and shows texels 0..imageSize, opaque from first to last (exclusive).
bool HiddenSpan(float lo, float hi, int imageSize, int textureSize, int first, int last, int limit, int& from,
                int& to) {
    if (!(hi - lo > 0.0f) || imageSize <= 0 || !std::isfinite(lo) || !std::isfinite(hi)) return false;
    if (first == 0 && last == imageSize && textureSize == imageSize) {
        // Every texel across is opaque, and wrapping or clamping at the edges reads one of them:
        // any pixel whose centre is inside the quad.
        from = WholePixel(std::ceil(lo + EdgeSlack - 0.5f));
        to = WholePixel(std::floor(hi - EdgeSlack - 0.5f)) + 1;
    } else {
        // A bilinear sample reaches half a texel each way from the pixel centre; one pixel more is
        // kept clear of the edge.
        float pixelsPerTexel = (hi - lo) / static_cast<float>(imageSize);
        float slack = EdgeSlack / std::min(pixelsPerTexel, 1.0f);
        from =
            WholePixel(std::ceil(lo + (static_cast<float>(first) + 0.5f + slack) * pixelsPerTexel - 0.5f)) +
            1;
        to = WholePixel(std::floor(lo + (static_cast<float>(last) - 0.5f - slack) * pixelsPerTexel - 0.5f));
    }
    from = std::max(from, 0);
    to = std::min(to, limit);
    return to > from;
}

// Rectangles are half-open on whole pixels.
PixelRect Intersect(const PixelRect& a, const PixelRect& b) {
    return {std::max(a.x1, b.x1), std::max(a.y1, b.y1), std::min(a.x2, b.x2), std::min(a.y2, b.y2)};
}

}  // namespace

PixelRect LargestOpaqueArea(const uint8_t* pixels, int width, int height, size_t stride, PixelFormat format) {
    PixelRect best;
    if (!pixels || width <= 0 || height <= 0) return best;
    if (format == PixelFormat::RGB || format == PixelFormat::RGBAlt) return {0, 0, width, height};
    if (format != PixelFormat::RGBA || stride < static_cast<size_t>(width) * 4) return best;
    auto alphaAt = [&](int x, int y) {
        return pixels[stride * static_cast<size_t>(y) + static_cast<size_t>(x) * 4 + 3];
    };
    bool allOpaque = true;
    for (int y = 0; y < height && allOpaque; ++y)
        for (int x = 0; x < width && allOpaque; ++x) allOpaque = alphaAt(x, y) == 255;
    if (allOpaque) return {0, 0, width, height};
    // Row by row, how many opaque pixels stand in each column down to this row; the largest
    // rectangle under that skyline, with a stack of rising heights. A rectangle whose columns stay
    // opaque on the next row grows there, so only rows above a drop (and the last) are searched.
    std::vector<int> heights(static_cast<size_t>(width) + 1, 0);
    std::vector<int> stack;
    stack.reserve(static_cast<size_t>(width) + 1);
    long long bestArea = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) heights[x] = alphaAt(x, y) == 255 ? heights[x] + 1 : 0;
        bool drops = y + 1 == height;
        for (int x = 0; x < width && !drops; ++x) drops = heights[x] > 0 && alphaAt(x, y + 1) != 255;
        if (!drops) continue;
        stack.clear();
        for (int x = 0; x <= width; ++x) {
            while (!stack.empty() && heights[stack.back()] >= heights[x]) {
                int h = heights[stack.back()];
                stack.pop_back();
                int left = stack.empty() ? 0 : stack.back() + 1;
                long long area = static_cast<long long>(h) * (x - left);
                if (h > 0 && area > bestArea) {
                    bestArea = area;
                    best = {left, y + 1 - h, x, y + 1};
                }
            }
            stack.push_back(x);
        }
    }
    return best;
}

bool HiddenUnder(const Texture* texture, const RectF& rect, PixelRect& hidden) {
    hidden = PixelRect();
    if (HiddenDrawnAnyway || !texture || texture->atlas || texture->rendererId == -1 || texture->usedRows > 0)
        return false;
    const PixelRect& area = texture->opaqueArea;
    if (area.IsEmpty() || texture->uvOffset.x != 0.0f || texture->uvOffset.y != 0.0f) return false;
    if (texture->textureWidth <= 0 || texture->textureHeight <= 0) return false;
    // The whole image: 0..1 lands on imageWidth of textureWidth texels.
    if (texture->uvScale.x * static_cast<float>(texture->textureWidth) !=
            static_cast<float>(texture->imageWidth) ||
        texture->uvScale.y * static_cast<float>(texture->textureHeight) !=
            static_cast<float>(texture->imageHeight))
        return false;
    if (!OpaqueTexelWins()) return false;
    const RectF& scissor = RenderState.scissor;
    if (scissor.x1 != scissor.x2 || scissor.y1 != scissor.y2) return false;
    int width = static_cast<int>(ScreenWidth);
    int height = static_cast<int>(ScreenHeight);
    PixelRect out;
    if (!HiddenSpan(rect.x1, rect.x2, texture->imageWidth, texture->textureWidth, area.x1, area.x2, width,
                    out.x1, out.x2) ||
        !HiddenSpan(rect.y1, rect.y2, texture->imageHeight, texture->textureHeight, area.y1, area.y2, height,
                    out.y1, out.y2))
        return false;
    hidden = out;
    return true;
}

void UncoveredParts(const PixelRect& area, const std::vector<PixelRect>& hidden,
                    std::vector<PixelRect>& parts) {
    parts.clear();
    if (area.IsEmpty()) return;
    std::vector<PixelRect> inside;
    std::vector<int> rows = {area.y1, area.y2};
    for (const PixelRect& rect : hidden) {
        PixelRect cut = Intersect(rect, area);
        if (cut.IsEmpty()) continue;
        inside.push_back(cut);
        rows.push_back(cut.y1);
        rows.push_back(cut.y2);
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    // Band by band from the top, the runs of the band left open; a run that goes on unchanged from
    // the band above grows that part downwards.
    std::vector<size_t> open;
    std::vector<std::pair<int, int>> covered;
    for (size_t band = 0; band + 1 < rows.size(); ++band) {
        int top = rows[band];
        int bottom = rows[band + 1];
        covered.clear();
        for (const PixelRect& rect : inside)
            if (rect.y1 <= top && rect.y2 >= bottom) covered.emplace_back(rect.x1, rect.x2);
        std::sort(covered.begin(), covered.end());
        std::vector<size_t> nowOpen;
        int x = area.x1;
        auto emit = [&](int from, int to) {
            for (size_t index : open) {
                PixelRect& part = parts[index];
                if (part.x1 == from && part.x2 == to && part.y2 == top) {
                    part.y2 = bottom;
                    nowOpen.push_back(index);
                    return;
                }
            }
            parts.push_back({from, top, to, bottom});
            nowOpen.push_back(parts.size() - 1);
        };
        for (const auto& run : covered) {
            if (run.first > x) emit(x, run.first);
            x = std::max(x, run.second);
        }
        if (x < area.x2) emit(x, area.x2);
        open.swap(nowOpen);
    }
}

void DrawUncovered(const RectF& bounds, const std::vector<PixelRect>& hidden,
                   const std::function<void()>& draw) {
    const RectF saved = RenderState.scissor;
    bool scissored = saved.x1 != saved.x2 || saved.y1 != saved.y2;
    if (HiddenDrawnAnyway || hidden.empty() || scissored) {
        draw();
        return;
    }
    PixelRect area = {WholePixel(std::floor(std::min(bounds.x1, bounds.x2))),
                      WholePixel(std::floor(std::min(bounds.y1, bounds.y2))),
                      WholePixel(std::ceil(std::max(bounds.x1, bounds.x2))),
                      WholePixel(std::ceil(std::max(bounds.y1, bounds.y2)))};
    area = Intersect(area, {0, 0, static_cast<int>(ScreenWidth), static_cast<int>(ScreenHeight)});
    bool touched = false;
    for (const PixelRect& rect : hidden) touched = touched || !Intersect(rect, area).IsEmpty();
    if (!touched) {
        draw();
        return;
    }
    std::vector<PixelRect> parts;
    UncoveredParts(area, hidden, parts);
    if (parts.empty()) return;
    const RectF previous = RenderState.previousScissor;
    for (const PixelRect& part : parts) {
        ChangeScissor(RectF(static_cast<float>(part.x1), static_cast<float>(part.y1),
                            static_cast<float>(part.x2), static_cast<float>(part.y2)));
        draw();
    }
    ChangeScissor(saved);
    RenderState.previousScissor = previous;
}

void ForceDrawHidden(bool on) {
    HiddenDrawnAnyway = on;
}
