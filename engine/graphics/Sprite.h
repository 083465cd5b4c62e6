#pragma once
// Engine graphics: named frame animations from the "<Sprite>" records of the data, one texture grid each.

#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/Geometry.h"

class DescFile;
class Texture;

// A named animation: a grid of equal frames in one texture, shown in turn over a fixed period.
class Sprite {
public:
    explicit Sprite(const DescFile& record);
    Sprite(const Sprite&) = delete;
    Sprite& operator=(const Sprite&) = delete;

    void Read(const DescFile& record);
    // Prefers the variant of the texture with the size suffix; returns it, or null without one.
    Texture* ResolveTexture(const std::string& sizeSuffix);
    // The frame shown at timeMs (negative counts as 0); uv stays as it was without a texture.
    void GetFrameUV(int timeMs, RectF& uv) const;

    std::string Name;
    int SizeX = 1;
    int SizeY = 1;
    int Time = 500;
    std::string TextureName;
    Texture* texture = nullptr;
    ColorF colour = WhiteColor;
};

// Sorted by name, byte-wise; owned here, callers keep plain pointers.
extern std::vector<std::unique_ptr<Sprite>> SpriteList;

// Reads a scrambled sprite file and adds every "<Sprite>" block; a missing file adds nothing.
void LoadSprites(const std::string& fileName);
// The first sprite of a name wins: a later one is discarded and the existing one returned.
Sprite* AddSprite(const DescFile& record);
Sprite* FindSprite(const std::string& name);
// Every sprite's texture again with the size suffix (after loading, with the tile-size suffix).
void ResolveSpriteTextures(const std::string& sizeSuffix);
void FreeSprites();

// The first position whose record's name is not less than name, for any list sorted by a Name.
template <typename List>
typename List::const_iterator LowerBoundByName(const List& list, const std::string& name) {
    size_t low = 0;
    size_t high = list.size();
    while (low < high) {
        size_t mid = low + (high - low) / 2;
        if (list[mid]->Name < name) {
            low = mid + 1;
        } else {
            high = mid;
        }
    }
    return list.begin() + low;
}
