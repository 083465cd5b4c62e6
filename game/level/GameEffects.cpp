/*
 * Builds the level's short-lived effects and hands them to the global host GameFX, which updates
 * and draws them. Lightning bolts are plain values in the host's own list, while flights, texts
 * and tutorial pointers are heap objects in the engine host's active or delayed list. The tutorial
 * pointers are also remembered in GameFX so that they can be killed early, and they are checked
 * against the host's lists before use. UpdateGameEffects runs once per frame: it kills pictures
 * whose field is gone, then advances the host, then the bonus flights. LoadGameEffects has to run
 * before bolts can be seen.
 */
#include "game/level/GameEffects.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/core/Random.h"
#include "engine/core/StringTable.h"
#include "engine/core/TileSize.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/TextureManager.h"
#include "engine/platform/Frame.h"
#include "game/RequiredAssets.h"
#include "game/field/BonusFlights.h"
#include "game/field/Field.h"
#include "game/level/ChipSprites.h"
#include "game/level/GameTextures.h"
#include "game/level/SoundCues.h"

GameFXHost GameFX;
int TutorialButtonCursorIndex = 0;

namespace {

// Divisor for Rand() results; the jitter spans its full range when they run from 0 to 32767.
constexpr float RandRange = 32767.0f;
constexpr float BoltLifeMs = 310.0f;

// Both stay null until LoadGameEffects; DrawBoltPass skips a pass whose texture is null.
Texture* LightningGlowTexture = nullptr;
Texture* LightningCoreTexture = nullptr;

// Searches the delayed list too, since a waiting effect is not yet active. Only addresses are
// compared and effect is not dereferenced, so the question can be asked about an effect that has
// already ended.
bool IsLive(const FXBase* effect) {
    const std::vector<FXBase*>& active = GameFX.activeEffects;
    if (std::find(active.begin(), active.end(), effect) != active.end()) return true;
    for (const PendingFX& pending : GameFX.delayedEffects)
        if (pending.effect == effect) return true;
    return false;
}

void KillIfLive(FXBase* effect) {
    if (effect && IsLive(effect)) effect->Kill();
}

float Length(float x, float y) {
    return std::sqrt(x * x + y * y);
}

}  // namespace

// Once the base destructor runs, virtual calls no longer reach this class's OnEffectsDeleted, so
// the pointers are dropped here. They are not deleted: this class only refers to the effects.
GameFXHost::~GameFXHost() {
    Bolts.clear();
    TutorialTrailFX = nullptr;
    TutorialFXList.clear();
}

void GameFXHost::OnEffectsDeleted() {
    TutorialTrailFX = nullptr;
    TutorialFXList.clear();
}

void GameFXHost::Update(float frameTimeMs) {
    // Runs backwards so that erasing a bolt does not shift one still to be visited.
    for (size_t i = Bolts.size(); i-- > 0;) {
        // The test comes before the subtraction, so a bolt whose time has just run out is still
        // drawn for that frame. With 100 ms frames, 310 goes to 210, 110, 10 and -90, and the
        // fifth update removes it.
        if (Bolts[i].timeLeft <= 0.0f) {
            Bolts.erase(Bolts.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        Bolts[i].Jitter();
        Bolts[i].timeLeft -= frameTimeMs;
    }
    FXHost::Update(frameTimeMs);
}

void GameFXHost::DrawLayer(int layer) {
    if (layer == 2) {
        for (const LightningBolt& bolt : Bolts) bolt.Draw();
    }
    FXHost::DrawLayer(layer);
}

// Spreads the inner points evenly from start to end, then pushes each one sideways and shakes it a
// little. The two ends stay fixed, so the bolt keeps touching its targets while its shape changes.
void LightningBolt::Jitter() {
    int n = std::max(1, std::min(pointCount, MaxPoints));
    float dx = end.x - start.x, dy = end.y - start.y;
    float length = Length(dx, dy);
    float sx = dy, sy = -dx;
    // If start and end coincide, the side vector stays zero and only the small x and y jitter is
    // left.
    if (length != 0.0f) {
        sx /= length;
        sy /= length;
    }
    points[0] = start;
    for (int i = 1; i <= n - 2; ++i) {
        // From -amplitude at Rand() 0 to +amplitude at 32767. Separate statements fix the order of
        // the three draws, which a single expression would leave open.
        float h = Rand() * 2.0f * amplitude / RandRange - amplitude;
        float j1 = Rand() * 6.0f / RandRange - 3.0f;
        float j2 = Rand() * 6.0f / RandRange - 3.0f;
        // With 5 points, i = 1 gives 0.25. A single point never gets here, so n - 1 cannot be
        // zero.
        float f = static_cast<float>(i) / static_cast<float>(n - 1);
        points[i] = PointF(start.x + dx * f + j1 + sx * h, start.y + dy * f + j2 + sy * h);
    }
    points[n - 1] = end;
}

namespace {

// Draw fills this by position, so the order of the fields matters.
struct BoltPass {
    Texture* texture;
    BlendMode mode;
    float halfWidth;
    ColorF color;
};

// The view's depth axis crossed with the segment: on the 2D layer the segment turned by 90 degrees.
void SideVector(const PointF& from, const PointF& to, float halfWidth, float& wx, float& wy, float& wz) {
    // Elements 2, 6 and 10 are the depth axis. With the axis (0, 0, 1) and a segment from (0, 0)
    // to (10, 0), the cross product is (0, -10, 0), and a half width of 4 scales it to (0, -4, 0).
    const float* m = RenderState.view.m;
    float rx = m[2], ry = m[6], rz = m[10];
    float dx = from.x - to.x, dy = from.y - to.y;
    wx = ry * 0.0f - rz * dy;
    wy = rz * dx - rx * 0.0f;
    wz = rx * dy - ry * dx;
    float length = std::sqrt(wx * wx + wy * wy + wz * wz);
    if (length == 0.0f) {
        // A view without a depth axis (no render state yet): the screen's own perpendicular.
        wx = -dy;
        wy = dx;
        wz = 0.0f;
        length = Length(wx, wy);
    }
    // Two equal points have no side direction; the offsets stay zero and the quad collapses
    // instead of dividing by zero.
    if (length == 0.0f) return;
    wx *= halfWidth / length;
    wy *= halfWidth / length;
    wz *= halfWidth / length;
}

// Needs n of at least 2, which Draw ensures: n - 1 sizes the vertex buffer. A full bolt of 64
// points makes 63 quads, or 378 vertices.
void DrawBoltPass(const LightningBolt& bolt, int n, const PointF& extension, const BoltPass& pass) {
    if (!pass.texture || !ActiveRenderer) return;
    uint8_t rgba[4];
    ColorToBytes(rgba, pass.color);
    std::vector<Vertex> vertices;
    vertices.reserve(static_cast<size_t>(n - 1) * 6);
    for (int i = 0; i + 1 < n; ++i) {
        const PointF& p = bolt.points[i];
        // Only the far end is pushed forward, so neighbouring quads overlap slightly at the
        // joints.
        PointF q(bolt.points[i + 1].x + extension.x, bolt.points[i + 1].y + extension.y);
        float wx = 0.0f, wy = 0.0f, wz = 0.0f;
        SideVector(p, q, pass.halfWidth, wx, wy, wz);
        // Two triangles share the diagonal from q's plus side to p's minus side. The texture's u
        // runs 0 to 1 along each segment, so the image repeats per segment, and v runs across the
        // width.
        vertices.push_back(MakeVertex(p.x + wx, p.y + wy, 2.0f + wz, 0.0f, 0.0f, rgba));
        vertices.push_back(MakeVertex(q.x + wx, q.y + wy, 2.0f + wz, 1.0f, 0.0f, rgba));
        vertices.push_back(MakeVertex(p.x - wx, p.y - wy, 2.0f - wz, 0.0f, 1.0f, rgba));
        vertices.push_back(MakeVertex(q.x + wx, q.y + wy, 2.0f + wz, 1.0f, 0.0f, rgba));
        vertices.push_back(MakeVertex(p.x - wx, p.y - wy, 2.0f - wz, 0.0f, 1.0f, rgba));
        vertices.push_back(MakeVertex(q.x - wx, q.y - wy, 2.0f - wz, 1.0f, 1.0f, rgba));
    }
    SetTexture(pass.texture);
    ChangeBlendMode(pass.mode);
    ActiveRenderer->DrawTriangles(vertices.data(), static_cast<int>(vertices.size()), -1);
    // Pairs with ChangeBlendMode above; without it the pass's mode would carry over to later
    // drawing.
    RestoreBlendMode();
}

}  // namespace

void LightningBolt::Draw() const {
    int n = std::min(pointCount, MaxPoints);
    // A bolt shorter than its segment length has one point and draws nothing.
    if (n < 2) return;
    float ux = points[n - 1].x - points[0].x, uy = points[n - 1].y - points[0].y;
    float length = Length(ux, uy);
    if (length != 0.0f) {
        ux /= length;
        uy /= length;
    }
    // 0.08 of a unit along the line from the bolt's first point to its last, the same for all its
    // segments.
    PointF extension(ux * 0.08f, uy * 0.08f);
    DrawBoltPass(*this, n, extension, {LightningGlowTexture, BlendMode::Additive, glowHalfWidth, glowColor});
    DrawBoltPass(*this, n, extension, {LightningCoreTexture, BlendMode::Alpha, coreHalfWidth, coreColor});
}

void LoadGameEffects(const std::string& particleFile) {
    LightningCoreTexture = FindTexture(LightningCoreFile);
    LightningGlowTexture = FindTexture(LightningGlowFile);
    SetTexture(LightningCoreTexture);
    SetTexture(LightningGlowTexture);
    GameFX.InitParticles(particleFile);
}

namespace {

bool OnCurrentField(const FieldCell* cell) {
    if (!CurrentField) return false;
    // std::less_equal orders unrelated pointers reliably, which the built-in <= does not promise;
    // cell may belong to another field.
    std::less_equal<const FieldCell*> notAfter;
    return notAfter(&CurrentField->Cells[0][0], cell) && notAfter(cell, &CurrentField->Cells[7][7]);
}

// A field deleted mid-flight took its flights along; their pictures must not fly on to nowhere.
void KillOrphanedPictures() {
    for (FXBase* effect : GameFX.activeEffects) {
        auto* picture = dynamic_cast<BonusFX*>(effect);
        if (picture && !OnCurrentField(picture->target)) picture->Kill();
    }
    for (PendingFX& pending : GameFX.delayedEffects) {
        auto* picture = dynamic_cast<BonusFX*>(pending.effect);
        if (!picture || OnCurrentField(picture->target)) continue;
        // Cutting the delay spares the killed picture the rest of its wait.
        pending.delay = 0.0f;
        picture->Kill();
    }
}

}  // namespace

void UpdateGameEffects(float frameTimeMs) {
    // Must come before the host's update, so that a picture aimed at a deleted field is not
    // advanced any further.
    KillOrphanedPictures();
    GameFX.Update(frameTimeMs);
    UpdateBonusFlights(frameTimeMs);
}

void InstallGameEffectFieldHooks() {
    // Static because SetFieldHooks receives its address and the object has to outlive this call.
    static GameEffectHooks hooks;
    SetFieldHooks(&hooks);
}

void AddLightningBolt(const PointF& start, const PointF& end, float segmentLength, float amplitude,
                      float coreHalfWidth, float glowHalfWidth, float /*unused*/, const ColorF& glowColor) {
    // Written as a negation so that NaN is refused along with zero and negative lengths.
    if (!(segmentLength > 0.0f)) return;
    LightningBolt bolt;
    bolt.timeLeft = BoltLifeMs;
    bolt.start = start;
    bolt.end = end;
    bolt.coreHalfWidth = coreHalfWidth;
    bolt.glowHalfWidth = glowHalfWidth;
    bolt.glowColor = glowColor;
    bolt.amplitude = amplitude;
    // A distance of 200 with segments of 50 gives 5 points, so 4 segments; a distance of 30 gives
    // 1.6, cut to 1 point. The upper limit is applied before the cast, since a float too large for
    // int has no defined conversion.
    float count = Length(end.x - start.x, end.y - start.y) / segmentLength + 1.0f;
    bolt.pointCount =
        count >= LightningBolt::MaxPoints ? LightningBolt::MaxPoints : std::max(1, static_cast<int>(count));
    // Fills the points now, so the bolt has a shape even if it is drawn before the next update.
    bolt.Jitter();
    GameFX.Bolts.push_back(bolt);
}

PointF CurrentFieldCentre(const PointF& fallback) {
    if (!CurrentField) return fallback;
    const PointF& a = CurrentField->Cells[3][3].Position;
    const PointF& b = CurrentField->Cells[4][4].Position;
    return PointF((a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f);
}

namespace {

struct FlightLook {
    const char* emitter;
    float emitterScale;
    float endAngle;
};

// The range test relies on the order of the BonusType values. Payloads that match neither test get
// the fire look, which does not turn.
FlightLook LookOf(int payload) {
    if (payload >= BonusType::LightningRow && payload <= BonusType::LightningDiagonals)
        return {"ElectricFlying", 0.75f, 360.0f};
    if (payload == BonusType::MakeWildcard) return {"Bonus Wildcard", 0.5f, 360.0f};
    return {"Bonus Fire", 0.5f, 0.0f};
}

}  // namespace

// The target should be a cell of CurrentField, or KillOrphanedPictures kills the picture at the
// next update. The returned effect is already in the host's active or delayed list.
BonusFX* SpawnBonusFXPicture(const FieldCell& target, int payload, const PointF& start, float durationMs,
                             float delayMs) {
    const PointF& cell = target.Position;
    PointF centre = CurrentFieldCentre(cell);
    // Halfway between the field's centre and the midpoint of the flight, which bends the path
    // towards the centre. From (0, 0) to (200, 0) with the centre at (100, 100), this is (100,
    // 50).
    PointF middle((centre.x + (start.x + cell.x) * 0.5f) * 0.5f,
                  (centre.y + (start.y + cell.y) * 0.5f) * 0.5f);
    FlightLook look = LookOf(payload);
    auto* effect = new BonusFX();
    effect->target = &target;
    effect->payload = payload;
    effect->timeLeft = effect->duration = durationMs;
    effect->layer = 3;
    effect->SetPath({start, middle, cell});
    effect->size = PointF(TileSize, TileSize);
    if (payload == BonusType::MakeWildcard) effect->texture = GetWildcardBonusSprite(effect->uv);
    effect->startAngle = 0.0f;
    effect->endAngle = look.endAngle;
    effect->startScale = effect->endScale = 1.0f;
    MP_Emitter* emitter = GameFX.GetEmitter(look.emitter);
    // If the emitter is not found, the flight is still added, without particles.
    if (emitter) effect->AttachEmitter(TileSize / 156.0f * look.emitterScale, emitter, start);
    if (delayMs > 0.0f)
        GameFX.AddDelayedEffect(effect, delayMs);
    else
        GameFX.AddEffect(effect);
    return effect;
}

// Collects at most one key for the chain and one for the score, then picks between them at random.
// A chain of 10 scoring 2700 offers "wow_chain_10" and "wow_score_2600".
void ShowWowMessage(std::u16string& text, int chainLength, int moveScore) {
    static const int Scores[] = {4600, 3400, 2600, 2000, 1500, 1100, 800};
    std::vector<std::string> keys;
    if (chainLength >= 12)
        keys.push_back("wow_chain_12");
    else if (chainLength >= 10)
        keys.push_back("wow_chain_10");
    else if (chainLength >= 8)
        keys.push_back("wow_chain_8");
    // The scores must stay in descending order: the first one reached ends the search.
    for (int score : Scores) {
        if (moveScore < score) continue;
        keys.push_back("wow_score_" + std::to_string(score));
        break;
    }
    if (keys.empty()) return;
    // Rand() is drawn even when there is a single key, so the call still advances the random
    // sequence.
    text = Localize(keys[Rand() % keys.size()]);
}

void ShowWowText(const std::u16string& text, const PointF& position) {
    SetCurrentFont(3);
    Font* font = GetFont(3);
    if (!font || font->lineHeight <= 0.0f) return;
    // Scales a text line to the tile: with a line height of 50 and a tile of 100, k is 2 and the
    // text grows from 0.6 to 1.2 while it rises and fades out.
    float k = TileSize / font->lineHeight;
    if (FontIsJa66) k *= 1.5f;
    auto* effect = new TextFX();
    effect->layer = 3;
    effect->timeLeft = effect->duration = 1200.0f;
    effect->SetPath({position, PointF(position.x, position.y - 100.0f)});
    effect->text = text;
    effect->fontIndex = 3;
    effect->startColor = ColorF(0.95f, 0.95f, 0.0f, 1.0f);
    effect->endColor = ColorF(0.95f, 0.95f, 0.0f, 0.0f);
    effect->startSize = 0.3f * k;
    effect->endSize = 0.6f * k;
    GameFX.AddEffect(effect);
}

void SpawnTutorialTrail(const std::vector<PointF>& points, bool button) {
    auto* effect = new LinearInterpolationFX();
    // Half a second per point: 4 points make a loop of 2000 ms.
    effect->timeLeft = effect->duration = 500.0f * static_cast<float>(points.size());
    effect->layer = button ? 3 : 2;
    effect->size = PointF(1.2f * TileSize, 1.2f * TileSize);
    effect->loop = true;
    effect->pathPoints = points;
    effect->sprite =
        button ? GetTutorialButtonCursorSprite(TutorialButtonCursorIndex) : GetTutorialCursorSprite();
    GameFX.AddEffect(effect);
    // Button trails add up until ClearFieldFX; they leave the plain trail alone.
    if (button) {
        GameFX.TutorialFXList.push_back(effect);
        return;
    }
    // The trail it replaces loops for ever: nothing else could stop it.
    KillIfLive(GameFX.TutorialTrailFX);
    GameFX.TutorialTrailFX = effect;
}

// Returns null, with nothing added, when the arrow sprite is not found.
FXBase* SpawnBeamBetween(const PointF& from, const PointF& to) {
    Sprite* sprite = FindSprite(TutorialArrowSprite);
    if (!sprite) return nullptr;
    float dx = to.x - from.x, dy = to.y - from.y;
    float distance = Length(dx, dy);
    float angle = 0.0f;
    if (distance > 0.0f) {
        // The clamp keeps a rounding error from pushing the ratio past 1, where acos gives NaN.
        // acos covers only 0 to 180 degrees, so a negative dy is mirrored: straight up in screen
        // terms (dx 0, dy negative) turns 90 into 270.
        angle = std::acos(std::max(-1.0f, std::min(1.0f, dx / distance))) * 57.29578f;
        if (dy < 0.0f) angle = 360.0f - angle;
    }
    PointF mid((from.x + to.x) * 0.5f, (from.y + to.y) * 0.5f);
    float halfHeight = TileSize * 0.25f;
    auto* effect = new SpriteFX();
    effect->timeLeft = effect->duration = 1.0f;
    effect->layer = 3;
    // Looping keeps the arrow alive; the duration of 1 ms does not limit it.
    effect->loop = true;
    effect->sprite = sprite;
    // A level rectangle as long as the distance and half a tile high, centred between the points;
    // the angle supplies the slope.
    effect->rect =
        RectF(mid.x - distance * 0.5f, mid.y - halfHeight, mid.x + distance * 0.5f, mid.y + halfHeight);
    effect->angle = angle;
    GameFX.AddEffect(effect);
    GameFX.TutorialFXList.push_back(effect);
    return effect;
}

// Some of these effects may have ended already, hence the check before each kill. The references
// are dropped afterwards, so a second call does nothing.
void ClearFieldFX() {
    KillIfLive(GameFX.TutorialTrailFX);
    for (FXBase* effect : GameFX.TutorialFXList) KillIfLive(effect);
    GameFX.TutorialTrailFX = nullptr;
    GameFX.TutorialFXList.clear();
}

void GetBreakTileEffectName(int layer, std::string& out) {
    // Layer 2 gives "Break Tile 2"; a layer outside 1 to 3 gives an empty name, which the hook
    // AddParticleFX ignores.
    out = layer >= 1 && layer <= 3 ? "Break Tile " + std::to_string(layer) : std::string();
}

void GetBreakChipEffectName(char letter, std::string& out) {
    out = std::string("Break Chip ") + letter;
}

void GetStarEffectName(int star, bool scoreBar, std::string& out) {
    out = (scoreBar ? "Score Reached Star " : "interface_star_") + std::to_string(star);
}

void ShowScoreStarEffect(int star, const PointF marks[3]) {
    // A star outside 1 to 3 falls back to PointF() instead of reading past the marks; the particle
    // is still requested.
    PointF at = star >= 1 && star <= 3 ? marks[star - 1] : PointF();
    std::string name;
    GetStarEffectName(star, true, name);
    GameFX.AddParticleFX(0.0f, 3, at, name, TileSize / 156.0f);
}

void ShowStarEffectInRect(int star, const RectF& rect) {
    std::string name;
    GetStarEffectName(star, false, name);
    // Scaled by the rectangle's width, not by the tile: a width of 78 gives 0.5.
    GameFX.AddParticleFX(0.0f, 3, rect.GetCenter(), name, rect.GetWidth() / 156.0f);
}

void ShowFireworksInRect(const RectF& rect) {
    // The integer division gives whole hundredths: Rand() 16384 becomes 50, then 0.5. The result
    // picks a point across the rectangle's width, and r2 does the same for its height.
    float r1 = static_cast<float>(Rand() * 100 / 32767) / 100.0f;
    float r2 = static_cast<float>(Rand() * 100 / 32767) / 100.0f;
    PointF at(rect.x1 + (rect.x2 - rect.x1) * r1, rect.y1 + (rect.y2 - rect.y1) * r2);
    GameFX.AddParticleFX(0.0f, 3, at, "Fireworks", TileSize / 156.0f * 3.0f);
}
