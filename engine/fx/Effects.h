#pragma once
// Engine effects: the effect kinds the game starts (flights along paths, particle bursts, sprites,
// flying texts, straight moves), each drawn in one of four layers.

#include <string>
#include <vector>

#include "engine/fx/BezierSpline.h"
#include "engine/graphics/Geometry.h"

class MP_Emitter;
class Sprite;
class Texture;

// Every effect: a life in milliseconds counted down by the frame time, a drawing layer 0..3.
// Owned by the effect host, which deletes it when IsFinished reports true.
class FXBase {
public:
    FXBase() = default;
    virtual ~FXBase();
    FXBase(const FXBase&) = delete;
    FXBase& operator=(const FXBase&) = delete;

    virtual bool IsFinished();
    virtual void Kill();
    virtual void Update(float frameTimeMs);
    virtual void Draw() {}
    virtual void OnStart() {}
    virtual void OnFinish() {}

    // 0 at the start, 1 at the end (beyond 1 once killed); 1 without a duration.
    float GetProgress() const;

    float timeLeft = 0.0f;
    float duration = 1.0f;
    int layer = 0;
    bool deferredText = false;

protected:
    // timeLeft := max(timeLeft - frame time, 0).
    void CountDown(float frameTimeMs);
    // As CountDown, but with loop set timeLeft wraps round to duration.
    void LoopingCountDown(float frameTimeMs, bool loop);
};

// An effect that may carry a particle emitter following it. The emitter belongs to the particle
// manager; the effect only holds it and stops it when it goes.
class PSFX : public virtual FXBase {
public:
    PSFX() = default;
    ~PSFX() override;

    // With an emitter and a duration of exactly 0 the effect lasts as long as the emitter plays.
    bool IsFinished() override;

    // The emitter takes the effect's layer, restarts, runs, moves to position with the scale.
    // An emitter held before is stopped and let go.
    void AttachEmitter(float scale, MP_Emitter* newEmitter, const PointF& position);
    // Stops the emitter (particles cleared) and lets it go.
    void DetachEmitter();
    // Lets the emitter go untouched (its manager is gone).
    void ForgetEmitter() { emitter = nullptr; }

    MP_Emitter* emitter = nullptr;
};

class BezierSplineFX : public BezierSpline, public virtual PSFX {
public:
    void Update(float frameTimeMs) override;
};

// A sprite moving along straight segments at an even pace.
class LinearInterpolationFX : public PSFX {
public:
    bool IsFinished() override;
    void Kill() override;
    void Update(float frameTimeMs) override;
    void Draw() override;

    // Clamped to 0..1: at 1 (and once killed) the last point; (0, 0) for an empty path.
    PointF GetPathPosition(float progress) const;

    std::vector<PointF> pathPoints;
    Sprite* sprite = nullptr;
    bool loop = false;
    bool mirrored = false;
    bool clockedAnimation = false;
    PointF size;
};

// A sprite in a turned rectangle.
class SpriteFX : public PSFX {
public:
    bool IsFinished() override;
    void Kill() override;
    void Update(float frameTimeMs) override;
    void Draw() override;

    RectF rect;
    float angle = 0.0f;
    Sprite* sprite = nullptr;
    bool loop = false;
};

// A text along a spline, growing and fading to its end colour over the last 30 % of its life.
class TextFX : public BezierSplineFX {
public:
    void Draw() override;

    std::u16string text;
    int fontIndex = 3;
    ColorF startColor = WhiteColor;
    ColorF endColor = WhiteColor;
    float startSize = 1.0f;
    float endSize = 1.0f;
};

// A textured quad along a spline, turning and scaling on the way.
class FX : public BezierSplineFX {
public:
    void Update(float frameTimeMs) override;
    void Draw() override;
    virtual float GetScale();
    virtual ColorF GetColor();

    float GetAngle() const;

    PointF size;
    Texture* texture = nullptr;
    RectF uv;
    float startAngle = 0.0f;
    float endAngle = 0.0f;
    float startScale = 1.0f;
    float endScale = 1.0f;
};

// An effect waiting for its delay before it joins the active list.
struct PendingFX {
    FXBase* effect = nullptr;
    float delay = 0.0f;
};
