/*
 * Carries the field's effect requests to the sound functions, the free effect functions and
 * GameFX. The hooks mainly adapt arguments: empty names are dropped, a colour kind becomes a
 * colour, and a cell becomes textures with uv rectangles. Anchors that depend on the scene come
 * from virtual methods, which give PointF() unless a scene overrides them. Several global
 * functions share their names with hooks, so the leading :: is what reaches them instead of the
 * hook itself.
 */
#include "engine/audio/SoundManager.h"
#include "engine/core/TileSize.h"
#include "engine/graphics/Graphics.h"
#include "game/field/FieldCell.h"
#include "game/level/ChipSprites.h"
#include "game/level/FieldDraw.h"
#include "game/level/GameEffects.h"
#include "game/level/SoundCues.h"

namespace {

// A null texture adds nothing, so callers can pass a lookup's result unchecked.
void AddCellPicture(Texture* texture, const RectF& uv, const std::vector<PointF>& path, float durationMs) {
    if (!texture) return;
    GameFX.AddSplineFX(durationMs, path, PointF(TileSize, TileSize), texture, uv, std::string(), 0.0f, 360.0f,
                       1.0f, 1.0f);
}

}  // namespace

void GameEffectHooks::PlaySound(const std::string& name) {
    if (name.empty()) return;
    LoadSound(name);
    ::PlaySound(name);
}

void GameEffectHooks::PlaySoundDelayed(const std::string& name, float delayMs) {
    if (name.empty()) return;
    LoadSound(name);
    ::PlaySoundDelayed(delayMs, name);
}

void GameEffectHooks::PlaySoundCueNumber(int cue) {
    PlaySoundCue(cue);
}

void GameEffectHooks::ClearFieldFX() {
    ::ClearFieldFX();
}

void GameEffectHooks::SpawnTutorialTrail(const std::vector<PointF>& points, bool button) {
    ::SpawnTutorialTrail(points, button);
}

void GameEffectHooks::AddParticleFX(const std::string& name, int layer, const PointF& at, float scale,
                                    float lifeMs) {
    if (name.empty()) return;
    GameFX.AddParticleFX(lifeMs, layer, at, name, scale);
}

// The chip, its bonus and its obstacle fly as three pictures along the same curve.
void GameEffectHooks::AddCellFlight(const FieldCell& cell, const PointF& a, const PointF& b, const PointF& c,
                                    float durationMs) {
    std::vector<PointF> path = {a, b, c};
    RectF uv(0.0f, 0.0f, 1.0f, 1.0f);
    // uv is passed on by reference, so AddCellPicture sees what the lookup wrote to it, whichever
    // argument is evaluated first.
    if (cell.Kind != ChipKind::Empty)
        AddCellPicture(ChipSprites::GetChip(cell.Kind, 0, uv), uv, path, durationMs);
    if (cell.Bonus != BonusType::None) {
        // Back to the whole image: the chip's lookup may have narrowed uv, and a lookup that
        // leaves it untouched would inherit that part.
        uv = RectF(0.0f, 0.0f, 1.0f, 1.0f);
        AddCellPicture(ChipSprites::GetBonusVariant(cell.Kind, cell.Bonus, 0, uv), uv, path, durationMs);
    }
    if (cell.Obstacle && cell.Obstacle->Desc) {
        uv = RectF(0.0f, 0.0f, 1.0f, 1.0f);
        Texture* frame =
            GetObstacleFrame(*cell.Obstacle->Desc, cell.Obstacle->HitPoints, cell.Obstacle->AnimClock, uv);
        AddCellPicture(frame, uv, path, durationMs);
    }
}

void GameEffectHooks::ShowBonusFlight(const FieldCell& target, int payload, const PointF& start,
                                      float durationMs, float delayMs) {
    // Payloads outside the two cases below keep the caller's start. The fireball test relies on
    // the values from Fireball3x3 to Fireball5x5 being contiguous.
    PointF from = start;
    if (payload == BonusType::MakeWildcard)
        from = WildcardGlowCentre();
    else if (payload >= BonusType::Fireball3x3 && payload <= BonusType::Fireball5x5)
        from = BombGlowCentre();
    SpawnBonusFXPicture(target, payload, from, durationMs, delayMs);
}

void GameEffectHooks::AddLightningBolt(const PointF& start, const PointF& end, float segment, float amplitude,
                                       float coreHalfWidth, float glowHalfWidth, int colourKind) {
    ::AddLightningBolt(start, end, segment, amplitude, coreHalfWidth, glowHalfWidth, 0.0f,
                       ChipSprites::GetChipColour(colourKind));
}

void GameEffectHooks::ShowWowMessage(std::u16string& text, int chainLength, int score) {
    ::ShowWowMessage(text, chainLength, score);
}

void GameEffectHooks::ShowWowText(const std::u16string& text, const PointF& at) {
    ::ShowWowText(text, at);
}

void GameEffectHooks::SpawnTwinkle(const FieldCell& cell) {
    PointF offset = ChipSprites::GetBlinkOffset(cell.Kind);
    PointF at(cell.Position.x + offset.x, cell.Position.y + offset.y);
    // The scale follows the tile: 1 at a TileSize of 156, 0.5 at 78.
    GameFX.AddParticleFX(5000.0f, 0, at, "shine", TileSize / 156.0f);
}

char GameEffectHooks::ChipEffectLetter(int kind) {
    return SubsetEffectLetter(kind, ChipSprites::SubsetEntryForKind(kind));
}

float GameEffectHooks::ScreenHeight() {
    return ::ScreenHeight;
}

// The field draws the same numbers whether or not the sets are loaded.
void GameEffectHooks::ShuffleChipSprites(int setCount) {
    // Only a permutation of exactly setCount entries is shuffled; an empty one with a setCount of
    // 6, say, goes to the base class.
    if (static_cast<int>(ChipSprites::Permutation.size()) == setCount)
        ChipSprites::Shuffle();
    else
        FieldHooks::ShuffleChipSprites(setCount);
}

void GameEffectHooks::ShowScoreStarEffect(int tier) {
    // Stars count from 1 and the array from 0, so star 2 sits in marks[1].
    const PointF marks[3] = {StarMarkPosition(1), StarMarkPosition(2), StarMarkPosition(3)};
    ::ShowScoreStarEffect(tier, marks);
}
