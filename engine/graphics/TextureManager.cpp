#include "engine/graphics/TextureManager.h"

#include <algorithm>
#include <memory>
#include <set>

#include "engine/graphics/Graphics.h"
#include "engine/graphics/ImageDecoder.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/Texture.h"
#include "engine/graphics/TextureAtlas.h"

namespace {

std::vector<Texture*> Textures;  // sorted by name, byte-wise
std::vector<TextureAtlas*> Atlases;
std::string AtlasSuffix;
bool AtlasesLoaded = false;
std::set<std::string> HitMaskNames;

std::vector<Texture*>::iterator LowerBound(const std::string& name) {
    return std::lower_bound(Textures.begin(), Textures.end(), name,
                            [](const Texture* texture, const std::string& n) { return texture->name < n; });
}

Texture* FindExact(const std::string& name) {
    auto it = LowerBound(name);
    return it != Textures.end() && (*it)->name == name ? *it : nullptr;
}

}  // namespace

void PreloadImageNames() {}

Texture* GetOrCreateTexture(const std::string& name) {
    auto it = LowerBound(name);
    if (it != Textures.end() && (*it)->name == name) return *it;
    return *Textures.insert(it, new Texture(name));
}

Texture* FindTexture(const std::string& name) {
    if (name.empty()) return nullptr;
    return FindExact(name);
}

Texture* FindTextureVariant(const std::string& name, const std::string&) {
    return FindTexture(name);
}

Texture* FindTextureVariantOrPlain(const std::string& name, const std::string& sizeSuffix) {
    if (!sizeSuffix.empty()) {
        if (Texture* variant = FindTextureVariant(name, sizeSuffix)) return variant;
    }
    return FindTexture(name);
}

void LoadTexture(Texture*) {}

void BindTextures(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        Texture* texture = FindTexture(name);
        if (!texture || texture == CurrentTexture) continue;
        SetTexture(texture);
    }
}

int RoundUpPow2(int n) {
    if (ActiveRenderer && ActiveRenderer->SupportsNPOT()) return n;
    for (int size = 8; size <= MaxImageSide; size *= 2) {
        if (size >= n) return size;
    }
    return 0;
}

void LoadAtlases(const std::string&, const std::string&) {}

TextureAtlas* FindAtlas(const std::string& name) {
    for (TextureAtlas* atlas : Atlases) {
        if (atlas->name == name) return atlas;
    }
    return nullptr;
}

TextureAtlas* FindAtlasVariant(const std::string& fileName) {
    return FindAtlas(fileName);
}

void UnloadAtlas(TextureAtlas* atlas) {
    if (!atlas) return;
    for (Texture* texture : Textures) {
        if (texture->atlas == atlas) texture->atlas = nullptr;
    }
    auto it = std::find(Atlases.begin(), Atlases.end(), atlas);
    if (it == Atlases.end()) return;
    if (atlas->image && atlas->image->rendererId != -1 && ActiveRenderer)
        ActiveRenderer->DeleteTexture(atlas->image);
    InvalidateTextureCache();
    Atlases.erase(it);
    delete atlas;
}

const std::string& LoadedAtlasSuffix() {
    return AtlasSuffix;
}

void DestroyTextures() {
    for (Texture* texture : Textures) delete texture;
    Textures.clear();
    InvalidateTextureCache();
}

void DestroyAtlases() {
    for (Texture* texture : Textures) texture->atlas = nullptr;
    for (TextureAtlas* atlas : Atlases) delete atlas;
    Atlases.clear();
    AtlasSuffix.clear();
    AtlasesLoaded = false;
}

const std::vector<Texture*>& GetTextureList() {
    return Textures;
}
const std::vector<TextureAtlas*>& GetAtlasList() {
    return Atlases;
}
void AddHitMaskName(const std::string& name) {
    HitMaskNames.insert(name);
}
