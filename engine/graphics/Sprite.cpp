/*
 * Keeps the sprites read from description files in SpriteList, sorted by name so that lookups can
 * use a binary search. LoadSprites passes each sprite block to AddSprite, ResolveSpriteTextures
 * later picks textures for a size suffix, and GetFrameUV turns a time into a cell of the sprite's
 * grid. The list owns the sprites.
 */
#include "engine/graphics/Sprite.h"

#include "engine/core/DescFile.h"
#include "engine/core/FileSystem.h"
#include "engine/graphics/TextureManager.h"

std::vector<std::unique_ptr<Sprite>> SpriteList;

namespace {

void ReadCount(const DescFile& record, const char* key, int& out) {
    int value = 0;
    // A missing or unreadable number leaves the field's default.
    if (record.GetInt(key, value)) out = value;
}

}  // namespace

Sprite::Sprite(const DescFile& record) {
    Read(record);
}

void Sprite::Read(const DescFile& record) {
    record.GetString("Name", Name);
    record.GetString("Texture", TextureName);
    ReadCount(record, "SizeX", SizeX);
    ReadCount(record, "SizeY", SizeY);
    ReadCount(record, "Time", Time);
    texture = FindTexture(TextureName);
    std::string value;
    // Stored as (b, g, r, a); three numbers keep the opaque alpha.
    uint8_t bytes[4] = {255, 255, 255, 255};
    if (record.GetString("Color", value) && ParseColor(value, bytes)) {
        colour = ColorF(bytes[2] / 255.0f, bytes[1] / 255.0f, bytes[0] / 255.0f, bytes[3] / 255.0f);
    }
}

// The plain texture stays when no variant exists, but the return value is then null.
Texture* Sprite::ResolveTexture(const std::string& sizeSuffix) {
    texture = FindTexture(TextureName);
    Texture* variant = FindTextureVariant(TextureName, sizeSuffix);
    if (variant) texture = variant;
    return variant;
}

// Without a texture uv is left untouched. Frames run row by row: a 4 x 2 grid with Time 800 at
// 1250 ms gives 450 * 8 / 800 = 4, so column 0, row 1, and uv 0..0.25 by 0.5..1.
void Sprite::GetFrameUV(int timeMs, RectF& uv) const {
    if (!texture) return;
    if (SizeX <= 0 || SizeY <= 0) {
        // Sizes that make no grid: the whole texture.
        uv = RectF(0.0f, 0.0f, 1.0f, 1.0f);
        return;
    }
    // Wide enough for any grid and period a file can name.
    __int128 frame = 0;
    if (Time > 0 && timeMs > 0) frame = static_cast<__int128>(timeMs % Time) * SizeX * SizeY / Time;
    int column = static_cast<int>(frame % SizeX);
    int row = static_cast<int>(frame / SizeX);
    uv.x1 = static_cast<float>(column) / SizeX;
    uv.y1 = static_cast<float>(row) / SizeY;
    uv.x2 = uv.x1 + 1.0f / SizeX;
    uv.y2 = uv.y1 + 1.0f / SizeY;
}

void LoadSprites(const std::string& fileName) {
    std::string text;
    if (!FileSystemInstance.ReadText(fileName, text, true)) return;
    DescFile file(text);
    std::string tag;
    DescFile body;
    while (file.NextBlock(tag, body)) {
        if (tag == "<Sprite>") AddSprite(body);
    }
}

Sprite* AddSprite(const DescFile& record) {
    auto sprite = std::make_unique<Sprite>(record);
    auto at = LowerBoundByName(SpriteList, sprite->Name);
    // The first sprite of a name wins; a later one is dropped and the caller gets the existing
    // one.
    if (at != SpriteList.end() && (*at)->Name == sprite->Name) return at->get();
    Sprite* added = sprite.get();
    SpriteList.insert(at, std::move(sprite));
    return added;
}

Sprite* FindSprite(const std::string& name) {
    auto at = LowerBoundByName(SpriteList, name);
    return (at != SpriteList.end() && (*at)->Name == name) ? at->get() : nullptr;
}

void ResolveSpriteTextures(const std::string& sizeSuffix) {
    for (const std::unique_ptr<Sprite>& sprite : SpriteList) sprite->ResolveTexture(sizeSuffix);
}

void FreeSprites() {
    // Pointers from AddSprite and FindSprite are valid only until here.
    SpriteList.clear();
}
