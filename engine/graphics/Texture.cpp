/*
 * Sets where a texture's image lies in uv space and tells which record holds its pixels, passing
 * both questions to the atlas when there is one.
 */
#include "engine/graphics/Texture.h"

#include "engine/graphics/TextureAtlas.h"

Texture::Texture(const std::string& name_) : name(name_) {}

void Texture::UpdateUV() {
    if (atlas) {
        atlas->UpdateUVs();
        return;
    }
    UpdateOwnUV();
}

void Texture::UpdateOwnUV() {
    uvOffset = PointF(0.0f, 0.0f);
    // A 300 pixel wide image in a 512 pixel wide texture gets 0.586; a texture size of 0 gives 1
    // instead of a division by zero.
    uvScale.x = textureWidth > 0 ? static_cast<float>(imageWidth) / static_cast<float>(textureWidth) : 1.0f;
    uvScale.y =
        textureHeight > 0 ? static_cast<float>(imageHeight) / static_cast<float>(textureHeight) : 1.0f;
}

Texture* PixelOwner(Texture* texture) {
    if (texture && texture->atlas) return texture->atlas->image;
    return texture;
}

int EffectiveRendererId(const Texture* texture) {
    if (!texture) return -1;
    if (texture->atlas) return texture->atlas->image ? texture->atlas->image->rendererId : -1;
    return texture->rendererId;
}
