#include "engine/graphics/TextureAtlas.h"

#include <algorithm>

#include "engine/graphics/Texture.h"
#include "engine/graphics/TextureManager.h"

void TextureAtlas::Load(const std::string&, const std::string&, const std::string&) {}

const AtlasSprite* TextureAtlas::FindSprite(const std::string& textureName) const {
    auto it = std::lower_bound(sprites.begin(), sprites.end(), textureName,
                               [](const AtlasSprite& s, const std::string& n) { return s.texture < n; });
    return it != sprites.end() && it->texture == textureName ? &*it : nullptr;
}

void TextureAtlas::UpdateUVs() {
    if (!image) return;
    image->UpdateOwnUV();
    float w = static_cast<float>(image->imageWidth);
    float h = static_cast<float>(image->imageHeight);
    if (w <= 0.0f || h <= 0.0f) return;
    const PointF offset = image->uvOffset;
    const PointF scale = image->uvScale;
    for (const AtlasSprite& sprite : sprites) {
        Texture* member = FindTexture(sprite.texture);
        if (!member) continue;
        float left = scale.x * static_cast<float>(sprite.offsetX) / w + offset.x;
        float top = scale.y * static_cast<float>(sprite.offsetY) / h + offset.y;
        float right = scale.x * static_cast<float>(sprite.offsetX + sprite.width) / w + offset.x;
        float bottom = scale.y * static_cast<float>(sprite.offsetY + sprite.height) / h + offset.y;
        member->uvOffset = PointF(left, top);
        member->uvScale = PointF(std::fabs(left - right), std::fabs(top - bottom));
        member->imageWidth = static_cast<int>(w * member->uvScale.x);
        member->imageHeight = static_cast<int>(h * member->uvScale.y);
    }
}
