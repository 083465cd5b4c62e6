#pragma once
// Engine graphics: atlas images that hold many member images, as `datatool pack` built them.

#include <string>
#include <vector>

class Texture;

// A member's rectangle inside the atlas image, in pixels.
struct AtlasSprite {
    std::string texture;
    int offsetX = 0;
    int offsetY = 0;
    int width = 0;
    int height = 0;
};

// One large image holding many member images.
class TextureAtlas {
public:
    // Reads the atlas file, its size-suffixed variant first, then the fallback variant.
    void Load(const std::string& path, const std::string& sizeSuffix, const std::string& fallbackSuffix);
    // Recomputes every member's uv transform and size from the atlas image.
    void UpdateUVs();
    // Inserts in name order; false (and nothing changes) when the name is there already.
    bool AddSprite(const AtlasSprite& sprite);
    // The member record of that texture name, or null.
    const AtlasSprite* FindSprite(const std::string& textureName) const;

    std::string name;
    std::string textureName;
    Texture* image = nullptr;          // null when the image is not registered
    std::vector<AtlasSprite> sprites;  // sorted by texture name, unique
};
