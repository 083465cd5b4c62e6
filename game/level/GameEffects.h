#pragma once
// Level scene: the game's effects (lightnings, bonus flights, stars, texts) and the effect host that
// stands behind the field's hooks.

#include <string>
#include <vector>

#include "engine/fx/FXHost.h"
#include "engine/graphics/Geometry.h"
#include "game/field/FieldHooks.h"

struct FieldCell;

// A lightning strip between two points that changes its shape every frame.
struct LightningBolt {
    static constexpr int MaxPoints = 64;

    float timeLeft = 310.0f;
    PointF start;
    PointF end;
    float coreHalfWidth = 0.0f;
    float glowHalfWidth = 0.0f;
    ColorF coreColor = WhiteColor;
    ColorF glowColor = WhiteColor;
    // Largest sideways displacement of the inner points, in pixels.
    float amplitude = 0.0f;
    int pointCount = 1;
    PointF points[MaxPoints + 1];

    // Draws three numbers per inner point from Rand(): the side offset, then x and y jitter.
    void Jitter();
    // The glow pass ("lightning.png", additive), then the core pass ("lightning2.png", alpha).
    void Draw() const;
};

// The effect host of the game: the engine's host plus lightning bolts and the tutorial pointers.
class GameFXHost : public FXHost {
public:
    GameFXHost() = default;
    ~GameFXHost() override;

    // Bolts first (the dead ones go, the rest jitter and count down), then the engine's host.
    void Update(float frameTimeMs) override;
    // Layer 2 starts with the bolts.
    void DrawLayer(int layer);
    // The tutorial pointers were among the deleted effects.
    void OnEffectsDeleted() override;

    std::vector<LightningBolt> Bolts;
    // The last plain tutorial trail, or null.
    FXBase* TutorialTrailFX = nullptr;
    // Tutorial effects killed together by ClearFieldFX.
    std::vector<FXBase*> TutorialFXList;
};

extern GameFXHost GameFX;

// The picture of a bonus flying to its cell. The landing itself belongs to the field's flight
// list (BonusFlights.h), which counts the same frames right after the host (UpdateGameEffects),
// so a flight lands in the frame its picture ends, and headless runs land exactly as drawn ones.
class BonusFX : public FX {
public:
    const FieldCell* target = nullptr;
    int payload = 0;
};

// The lightning textures, then the particle file ("PtcFile" of "effects.desc").
void LoadGameEffects(const std::string& particleFile);
// The effect host's frame step: GameFX, then the bonus flights, which land here.
void UpdateGameEffects(float frameTimeMs);
// At start-up: plain GameEffectHooks as the field's hooks, until a scene installs hooks of its own.
// The frame loop reaches GameFX through UpdateGameEffects and GameFX.DrawLayer (game/FrameHooks.cpp).
void InstallGameEffectFieldHooks();

// segmentLength must be above 0 (a bolt gets 1 to 64 points); the seventh argument is unused.
void AddLightningBolt(const PointF& start, const PointF& end, float segmentLength, float amplitude,
                      float coreHalfWidth, float glowHalfWidth, float unused, const ColorF& glowColor);

// The pictures of the three bonus flights; start is where the flight begins.
BonusFX* SpawnBonusFXPicture(const FieldCell& target, int payload, const PointF& start, float durationMs,
                             float delayMs);
// The centre of CurrentField (midpoint of cells (3, 3) and (4, 4)); fallback without a field.
PointF CurrentFieldCentre(const PointF& fallback);

// Picks the praise for a chain; text stays as it was when there is none.
void ShowWowMessage(std::u16string& text, int chainLength, int moveScore);
void ShowWowText(const std::u16string& text, const PointF& position);
// Which button cursor a button trail shows ("tutorial_button1" or "tutorial_button2"): 0 or 1.
extern int TutorialButtonCursorIndex;
// A plain trail replaces the one before (which is killed); a button trail joins TutorialFXList.
void SpawnTutorialTrail(const std::vector<PointF>& points, bool button);
// A tutorial arrow stretched from one point to the other; it lives until ClearFieldFX.
FXBase* SpawnBeamBetween(const PointF& from, const PointF& to);
void ClearFieldFX();

void GetBreakTileEffectName(int layer, std::string& out);
void GetBreakChipEffectName(char letter, std::string& out);
void GetStarEffectName(int star, bool scoreBar, std::string& out);
// marks: the three star positions of the score bar (the heads-up display keeps them).
void ShowScoreStarEffect(int star, const PointF marks[3]);
void ShowStarEffectInRect(int star, const RectF& rect);
void ShowFireworksInRect(const RectF& rect);

// The field's effect hooks run in GameFX. The scene's hooks derive from this class and give the
// anchors that belong to its layout (glow centres, the score bar's star marks).
class GameEffectHooks : public FieldHooks {
public:
    void PlaySound(const std::string& name) override;
    void PlaySoundDelayed(const std::string& name, float delayMs) override;
    void PlaySoundCueNumber(int cue) override;
    void ClearFieldFX() override;
    void SpawnTutorialTrail(const std::vector<PointF>& points, bool button) override;
    void AddParticleFX(const std::string& name, int layer, const PointF& at, float scale,
                       float lifeMs) override;
    void AddCellFlight(const FieldCell& cell, const PointF& a, const PointF& b, const PointF& c,
                       float durationMs) override;
    void ShowBonusFlight(const FieldCell& target, int payload, const PointF& start, float durationMs,
                         float delayMs) override;
    void AddLightningBolt(const PointF& start, const PointF& end, float segment, float amplitude,
                          float coreHalfWidth, float glowHalfWidth, int colourKind) override;
    void ShowWowMessage(std::u16string& text, int chainLength, int score) override;
    void ShowWowText(const std::u16string& text, const PointF& at) override;
    // The break particles take the colour of the sprites that draw the chip, shuffled per level.
    char ChipEffectLetter(int kind) override;
    void SpawnTwinkle(const FieldCell& cell) override;
    float ScreenHeight() override;
    void ShuffleChipSprites(int setCount) override;
    void ShowScoreStarEffect(int tier) override;

    // Where the fireball and wildcard flights start: the bars' glows of the game scene.
    virtual PointF BombGlowCentre() { return PointF(); }
    virtual PointF WildcardGlowCentre() { return PointF(); }
    // Star 1..3 of the score bar.
    virtual PointF StarMarkPosition(int /*star*/) { return PointF(); }
};
