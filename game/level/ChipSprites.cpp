/*
 * Maps the chip kinds of the current level to sprites and hands out their textures, frame
 * rectangles and colours. Load fills Sets from LevelInstance and starts Permutation as the
 * identity; lookups then go from kind to index, through Permutation, to a set. Shuffle changes
 * Permutation alone, so the field's kinds stay as they are. Sprites come from FindSprite and are
 * not owned here. Blink offsets are kept apart from the sets and survive Unload.
 */
#include "game/level/ChipSprites.h"

#include "engine/core/Log.h"
#include "engine/core/TileSize.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/Texture.h"
#include "game/RequiredAssets.h"
#include "game/field/FieldCell.h"
#include "game/field/GameplayParams.h"
#include "game/field/Level.h"
#include "game/field/RandomOrder.h"

namespace ChipSprites {

std::vector<ChipSpriteSet> Sets;
std::vector<int> Permutation;
std::vector<PointF> BlinkOffsets;

}  // namespace ChipSprites

namespace {

using namespace ChipSprites;

constexpr int VariantCount = BonusType::Count;

// Resolves the texture for the current tile size before the sprite is stored, so a set loaded at
// one size keeps that size's texture.
Sprite* FindResolved(const std::string& name) {
    Sprite* sprite = FindSprite(name);
    if (sprite) sprite->ResolveTexture(GetTileSizeSuffix());
    return sprite;
}

void AddSet(const std::string& name, bool withVariants) {
    ChipSpriteSet set;
    set.main = FindResolved(name);
    // Without it the kind draws nothing: the content check should have caught it.
    if (!set.main) DebugLog("chip sprite %s is missing", name.c_str());
    if (withVariants) {
        // A missing overlay is pushed as null rather than skipped, because the position in
        // variants is the bonus number.
        for (int j = 0; j < VariantCount; ++j)
            set.variants.push_back(FindResolved(name + "_bonus" + std::to_string(j)));
    }
    Sets.push_back(set);
}

// With five colours there are seven sets: kinds 0 to 4 map to themselves, the wildcard to 5 and
// the hidden chip to 6. With no sets the last two come out negative, which SetForKind rejects.
int SetIndexForKind(int kind) {
    int count = static_cast<int>(Sets.size());
    if (kind >= 0 && kind < count) return kind;
    if (kind == ChipKind::Wildcard) return count - 2;
    if (kind == ChipKind::Hidden) return count - 1;
    return -1;
}

// The hidden set is loaded without variants, so it gives null for every bonus.
Sprite* VariantOf(int kind, int bonus) {
    const ChipSpriteSet* set = SetForKind(kind);
    if (!set || bonus < 0 || bonus >= static_cast<int>(set->variants.size())) return nullptr;
    return set->variants[bonus];
}

void DeleteLoaded(Texture* texture) {
    if (ActiveRenderer && texture && texture->rendererId != -1) ActiveRenderer->DeleteTexture(texture);
}

// The fireball and lightning overlays a level will show; drawn as the bonus rules draw them.
void ChooseBonusVariants(int& fireball, int& lightning) {
    fireball = RandomFireballType();
    lightning = RandomLightningType();
}

}  // namespace

namespace ChipSprites {

// Appends to Sets without clearing it, so Unload has to come first when a level is already loaded.
// The wildcard and hidden sets must be added last, in this order, since SetIndexForKind and
// Shuffle find them by counting from the end.
void Load() {
    const std::string& setName = LevelInstance.SetName;
    for (const std::string& entry : LevelInstance.Subset) AddSet(setName + entry, true);
    AddSet(setName + "a", true);
    AddSet(setName + "b", false);
    Permutation.clear();
    for (int i = 0; i < static_cast<int>(Sets.size()); ++i) Permutation.push_back(i);
}

// Drops the overlay textures from the renderer but leaves the main sprites' textures there. It
// reads Sets, so it must run before Free.
void Unload() {
    for (const ChipSpriteSet& set : Sets) {
        for (Sprite* variant : set.variants)
            if (variant) DeleteLoaded(variant->texture);
    }
    Sets.clear();
    Permutation.clear();
}

// With three colours, 0 1 2 3 4 may become 2 0 1 3 4: the colours trade places while 3 and 4 stay.
void Shuffle() {
    if (Permutation.size() <= 2) return;
    std::vector<int> colours(Permutation.begin(), Permutation.end() - 2);
    RandomShuffle(colours);
    std::copy(colours.begin(), colours.end(), Permutation.begin());
}

const ChipSpriteSet* SetForKind(int kind) {
    int index = SetIndexForKind(kind);
    if (index < 0 || Sets.empty()) return nullptr;
    // An index that Permutation does not cover falls back to set 0, so a chip still gets a
    // picture.
    int set = index < static_cast<int>(Permutation.size()) ? Permutation[index] : 0;
    if (set < 0 || set >= static_cast<int>(Sets.size())) set = 0;
    return &Sets[set];
}

// With Permutation 2 0 1 3 4, kind 0 gives entry 2. The wildcard and hidden kinds lie past the
// colours and come back unchanged.
int SubsetEntryForKind(int kind) {
    int colours = static_cast<int>(LevelInstance.Subset.size());
    if (kind < 0 || kind >= colours || kind >= static_cast<int>(Permutation.size())) return kind;
    int entry = Permutation[kind];
    return entry >= 0 && entry < colours ? entry : kind;
}

Texture* GetChip(int kind, int frameCounter, RectF& uv) {
    const ChipSpriteSet* set = SetForKind(kind);
    if (!set || !set->main || !set->main->texture) return nullptr;
    set->main->GetFrameUV(frameCounter, uv);
    return set->main->texture;
}

Texture* GetBonusVariant(int kind, int bonus, int frameCounter, RectF& uv) {
    Sprite* sprite = VariantOf(kind, bonus);
    if (!sprite || !sprite->texture) return nullptr;
    sprite->GetFrameUV(frameCounter, uv);
    return sprite->texture;
}

void GetBonusVariantFrameSize(int kind, int bonus, PointF& out) {
    Sprite* sprite = VariantOf(kind, bonus);
    if (!sprite || !sprite->texture || sprite->SizeX <= 0 || sprite->SizeY <= 0) return;
    // SizeX and SizeY divide the image into a grid: 256 texels over 4 columns makes a frame 64
    // wide.
    out = PointF(static_cast<float>(sprite->texture->imageWidth) / sprite->SizeX,
                 static_cast<float>(sprite->texture->imageHeight) / sprite->SizeY);
}

ColorF GetChipColour(int kind) {
    const ChipSpriteSet* set = SetForKind(kind);
    return set && set->main ? set->main->colour : WhiteColor;
}

void SetBlinkOffsets(const std::vector<float>& values) {
    BlinkOffsets.clear();
    // An odd value at the end has no partner and is ignored. At a tile size of 40, an authored
    // 58.5 becomes (58.5 - 39) * 40 / 78 = 10 pixels. The scaling happens here, so a new tile size
    // needs another call.
    for (size_t i = 0; i + 1 < values.size(); i += 2) {
        BlinkOffsets.emplace_back((values[i] - 39.0f) * TileSize / 78.0f,
                                  (values[i + 1] - 39.0f) * TileSize / 78.0f);
    }
}

PointF GetBlinkOffset(int kind) {
    int index = -1;
    int count = static_cast<int>(BlinkOffsets.size());
    const std::vector<std::string>& subset = LevelInstance.Subset;
    if (kind >= 0 && kind < MaxChipColours && kind < static_cast<int>(subset.size()) && !subset[kind].empty())
        index = subset[kind][0] - '1';
    else if (kind == ChipKind::Wildcard)
        index = count - 2;
    else if (kind == ChipKind::Hidden)
        index = count - 1;
    if (index < 0 || index >= count) return PointF();
    return BlinkOffsets[index];
}

// Binding loads a texture's image, so this brings in the chosen overlays of all sets ahead of
// their first draw.
void BindBonusVariants() {
    int fireball = 0, lightning = 0;
    ChooseBonusVariants(fireball, lightning);
    for (const ChipSpriteSet& set : Sets) {
        for (int bonus : {fireball, lightning}) {
            if (bonus > 0 && bonus < static_cast<int>(set.variants.size()) && set.variants[bonus])
                SetTexture(set.variants[bonus]->texture);
        }
    }
}

void UnloadBonusVariants() {
    int fireball = 0, lightning = 0;
    ChooseBonusVariants(fireball, lightning);
    for (const ChipSpriteSet& set : Sets) {
        for (int bonus : {fireball, lightning}) {
            if (bonus > 0 && bonus < static_cast<int>(set.variants.size()) && set.variants[bonus])
                DeleteLoaded(set.variants[bonus]->texture);
        }
    }
}

// Swapping with empty vectors gives their memory back, which clear() need not do. No texture is
// deleted here.
void Free() {
    std::vector<ChipSpriteSet>().swap(Sets);
    std::vector<int>().swap(Permutation);
    std::vector<PointF>().swap(BlinkOffsets);
}

}  // namespace ChipSprites

Texture* GetWildcardBonusSprite(RectF& uv) {
    Sprite* sprite = FindSprite(WildcardFlightSprite);
    if (!sprite || !sprite->texture) return nullptr;
    sprite->GetFrameUV(0, uv);
    return sprite->texture;
}
