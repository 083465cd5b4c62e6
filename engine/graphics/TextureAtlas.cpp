/*
 * Reads an atlas description and turns its member rectangles into uv transforms of textures. Load
 * fills the record list through AddSprite, which keeps it sorted so that AddSprite and FindSprite
 * can search by halves. UpdateUVs then needs the members' atlas pointers, which are set outside
 * this class, and the size of the loaded image, so it has to run again whenever that image is
 * loaded anew.
 */
#include "engine/graphics/TextureAtlas.h"

#include <algorithm>

#include "engine/core/DescFile.h"
#include "engine/core/FileSystem.h"
#include "engine/core/StringUtils.h"
#include "engine/graphics/Texture.h"
#include "engine/graphics/TextureManager.h"

namespace {

// An empty suffix counts as no variant, since Load reads the plain path itself as its last choice.
// With "ui", "_2x" and "atlas" it reads "ui_2x.atlas".
bool ReadVariant(const std::string& base, const std::string& suffix, const std::string& extension,
                 std::string& text) {
    if (suffix.empty()) return false;
    return FileSystemInstance.ReadText(base + suffix + "." + extension, text, false);
}

AtlasSprite ReadSprite(const DescFile& body) {
    AtlasSprite sprite;
    body.GetString("Texture", sprite.texture);
    body.GetInt("OffsetX", sprite.offsetX);
    body.GetInt("OffsetY", sprite.offsetY);
    body.GetInt("Width", sprite.width);
    body.GetInt("Height", sprite.height);
    return sprite;
}

}  // namespace

void TextureAtlas::Load(const std::string& path, const std::string& sizeSuffix,
                        const std::string& fallbackSuffix) {
    std::string base, extension, text;
    SplitFileExtension(path, base, extension);
    if (!ReadVariant(base, sizeSuffix, extension, text) &&
        !ReadVariant(base, fallbackSuffix, extension, text)) {
        FileSystemInstance.ReadText(path, text, false);
    }
    DescFile document(text);
    std::string tag;
    DescFile body;
    // A first block of another kind leaves a new atlas without name, image and members.
    if (!document.NextBlock(tag, body) || tag != "<TextureAtlas>") return;
    body.GetString("Name", name);
    body.GetString("Texture", textureName);
    // The image's name must be registered by now: FindTexture never creates a record, and
    // UpdateUVs does nothing while image is null.
    image = FindTexture(textureName);
    while (document.NextBlock(tag, body)) {
        if (tag == "<Sprite>") AddSprite(ReadSprite(body));
    }
}

bool TextureAtlas::AddSprite(const AtlasSprite& sprite) {
    auto it = std::lower_bound(sprites.begin(), sprites.end(), sprite.texture,
                               [](const AtlasSprite& s, const std::string& n) { return s.texture < n; });
    // The first record of a name counts.
    if (it != sprites.end() && it->texture == sprite.texture) return false;
    sprites.insert(it, sprite);
    return true;
}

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
    // An image not loaded yet has size 0, which would divide by zero below.
    if (w <= 0.0f || h <= 0.0f) return;
    const PointF offset = image->uvOffset;
    const PointF scale = image->uvScale;
    for (const AtlasSprite& sprite : sprites) {
        Texture* member = FindTexture(sprite.texture);
        // A name listed again in a later atlas belongs to that one.
        if (!member || member->atlas != this) continue;
        // With scale 1 and a 512 pixel wide image, offset 128 and width 64 give left 0.25, right
        // 0.375, a uv scale of 0.125 and an image width of 64 again.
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
