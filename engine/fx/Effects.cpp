/*
 * Runs the life, motion and drawing of the effect kinds. Update counts timeLeft down, and
 * GetProgress turns it into the share of the duration that drives paths, sizes, angles and fades.
 * An attached emitter is moved in Update to the point where the effect will draw, so the two stay
 * together. IsFinished tells the owner when to delete the effect, and its destructor then stops
 * the emitter.
 */
#include "engine/fx/Effects.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/fx/ParticleEmitter.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Sprite.h"

namespace {

constexpr float TextFadeStart = 0.7f;

float Lerp(float a, float b, float f) {
    return a + (b - a) * f;
}

// The frame for timeMs by the sprite's rule; all zero when the sprite has no texture.
RectF SpriteFrameUV(const Sprite& sprite, float timeMs) {
    RectF uv(0.0f, 0.0f, 0.0f, 0.0f);
    if (sprite.texture) sprite.GetFrameUV(static_cast<int>(timeMs), uv);
    return uv;
}

}  // namespace

FXBase::~FXBase() = default;

bool FXBase::IsFinished() {
    return timeLeft <= 0.0f;
}

void FXBase::Kill() {
    // Lies below the 0 where CountDown stops, so a killed effect can be told from one that ran
    // out. Another CountDown would lift it back to 0, so IsFinished has to be asked before the
    // next Update.
    timeLeft = -1.0f;
}

void FXBase::Update(float frameTimeMs) {
    CountDown(frameTimeMs);
}

float FXBase::GetProgress() const {
    if (duration == 0.0f) return 1.0f;
    return 1.0f - timeLeft / duration;
}

void FXBase::CountDown(float frameTimeMs) {
    timeLeft = std::max(timeLeft - frameTimeMs, 0.0f);
}

void FXBase::LoopingCountDown(float frameTimeMs, bool loop) {
    if (!loop) {
        CountDown(frameTimeMs);
        return;
    }
    float next = timeLeft - frameTimeMs;
    // Keeps the overshoot so that the loop holds its pace: 10 ms left, a frame of 16 ms and a
    // duration of 1000 give 994.
    timeLeft = next < 0.0f ? duration + next : next;
}

PSFX::~PSFX() {
    // The emitter must still exist here; if its manager goes first, ForgetEmitter has to be called
    // beforehand.
    DetachEmitter();
}

bool PSFX::IsFinished() {
    if (emitter && duration == 0.0f) {
        // A killed effect (timeLeft below the clamp of 0) ends even while its emitter plays.
        return !emitter->IsPlaying() || timeLeft < 0.0f;
    }
    return timeLeft <= 0.0f;
}

void PSFX::AttachEmitter(float scale, MP_Emitter* newEmitter, const PointF& position) {
    // Attaching the emitter already held just restarts it, while null lets the old one go and
    // attaches nothing.
    if (newEmitter != emitter) DetachEmitter();
    emitter = newEmitter;
    if (!emitter) return;
    emitter->SetAttached(true);
    // The layer is handed over at this point, so it must be set before attaching.
    emitter->SetLayer(layer);
    emitter->Restart();
    emitter->Play();
    emitter->Move(position);
    emitter->SetScale(scale);
}

void PSFX::DetachEmitter() {
    if (!emitter) return;
    emitter->Interrupt();
    emitter->SetAttached(false);
    emitter = nullptr;
}

void BezierSplineFX::Update(float frameTimeMs) {
    CountDown(frameTimeMs);
    // Progress is passed as t, which fits the default range of t0 = 0 and t1 = 1.
    PointF position = Evaluate(GetProgress());
    if (emitter) emitter->Move(position);
}

bool LinearInterpolationFX::IsFinished() {
    return !loop && timeLeft <= 0.0f;
}

void LinearInterpolationFX::Kill() {
    // IsFinished ignores timeLeft while loop is set, so without this the effect would not end.
    loop = false;
    timeLeft = -1.0f;
}

void LinearInterpolationFX::Update(float frameTimeMs) {
    LoopingCountDown(frameTimeMs, loop);
    if (emitter) emitter->Move(GetPathPosition(GetProgress()));
}

PointF LinearInterpolationFX::GetPathPosition(float progress) const {
    if (pathPoints.empty()) return PointF();
    if (pathPoints.size() == 1) return pathPoints[0];
    float total = 0.0f;
    for (size_t i = 1; i < pathPoints.size(); ++i) {
        total += std::hypot(pathPoints[i].x - pathPoints[i - 1].x, pathPoints[i].y - pathPoints[i - 1].y);
    }
    if (total <= 0.0f) return PointF();
    float p = std::clamp(progress, 0.0f, 1.0f);
    float before = 0.0f;
    for (size_t i = 1; i < pathPoints.size(); ++i) {
        const PointF& a = pathPoints[i - 1];
        const PointF& b = pathPoints[i];
        float end = before + std::hypot(b.x - a.x, b.y - a.y);
        float startShare = before / total;
        float endShare = end / total;
        // Shares go by length, which keeps the pace even: for (0, 0), (30, 0), (30, 10) and p =
        // 0.875 the second segment covers 0.75 to 1, f is 0.5 and the result is (30, 5). Segments
        // of no length are skipped, as they would divide by zero.
        if (p <= endShare && endShare > startShare) {
            float f = (p - startShare) / (endShare - startShare);
            return PointF(Lerp(a.x, b.x, f), Lerp(a.y, b.y, f));
        }
        before = end;
    }
    // Rounding can leave the sum of the shares just under 1.
    return pathPoints.back();
}

void LinearInterpolationFX::Draw() {
    if (!sprite || pathPoints.empty()) return;
    float progress = GetProgress();
    PointF position = GetPathPosition(progress);
    float time = 0.0f;
    // With a Time of 400, a duration of 1000 and 900 ms gone, the clocked way repeats the cycle
    // and gives 100; the other stretches one cycle over the whole life and gives 360.
    if (clockedAnimation) {
        time = sprite->Time > 0 ? std::fmod(duration - timeLeft, static_cast<float>(sprite->Time)) : 0.0f;
    } else {
        time = sprite->Time * progress;
    }
    RectF uv = SpriteFrameUV(*sprite, time);
    if (mirrored) std::swap(uv.x1, uv.x2);
    SetTexture(sprite->texture);
    DrawSprite(position, size, uv);
}

bool SpriteFX::IsFinished() {
    return !loop && timeLeft <= 0.0f;
}

void SpriteFX::Kill() {
    loop = false;
    timeLeft = -1.0f;
}

void SpriteFX::Update(float frameTimeMs) {
    LoopingCountDown(frameTimeMs, loop);
    if (emitter) emitter->Move(rect.GetCenter());
}

void SpriteFX::Draw() {
    if (!sprite) return;
    // A looping sprite animates with the count-down itself.
    float time = loop ? std::fabs(timeLeft) : GetProgress() * sprite->Time;
    RectF uv = SpriteFrameUV(*sprite, time);
    SetTexture(sprite->texture);
    DrawRotatedRect(rect, angle, uv, WhiteColor);
}

void TextFX::Draw() {
    float progress = GetProgress();
    PointF position = Evaluate(progress);
    float size = startSize != endSize ? Lerp(startSize, endSize, progress) : startSize;
    ColorF color = startColor;
    bool colorsDiffer = startColor.r != endColor.r || startColor.g != endColor.g ||
                        startColor.b != endColor.b || startColor.a != endColor.a;
    if (colorsDiffer && progress > TextFadeStart) {
        // Progress 0.85 gives q = 0.5. The cap matters once the effect is killed, when progress
        // goes beyond 1.
        float q = std::min((progress - TextFadeStart) / (1.0f - TextFadeStart), 1.0f);
        color = ColorF(Lerp(startColor.r, endColor.r, q), Lerp(startColor.g, endColor.g, q),
                       Lerp(startColor.b, endColor.b, q), Lerp(startColor.a, endColor.a, q));
    }
    SetCurrentFont(fontIndex);
    Font* font = GetCurrentFont();
    if (!font) return;
    font->colour = color;
    font->Draw(size, text, position, true, true, deferredText);
}

float FX::GetAngle() const {
    return startAngle != endAngle ? Lerp(startAngle, endAngle, GetProgress()) : startAngle;
}

void FX::Update(float frameTimeMs) {
    // Comes first because GetAngle below depends on the timeLeft counted down here.
    BezierSplineFX::Update(frameTimeMs);
    // Adds the effect's angle in radians each frame, so the emitter keeps turning while it flies.
    if (emitter && startAngle != endAngle) emitter->SetAngle(emitter->GetAngle() + GetAngle() * DegToRad);
}

void FX::Draw() {
    // Without a texture nothing is drawn, but Update still moves the emitter, so the effect can
    // carry particles alone.
    if (!texture) return;
    PointF position = Evaluate(GetProgress());
    float scale = GetScale();
    float halfWidth = size.x * scale * 0.5f;
    float halfHeight = size.y * scale * 0.5f;
    RectF rect(position.x - halfWidth, position.y - halfHeight, position.x + halfWidth,
               position.y + halfHeight);
    SetTexture(texture);
    DrawRotatedRect(rect, GetAngle(), uv, GetColor());
}

float FX::GetScale() {
    return startScale != endScale ? Lerp(startScale, endScale, GetProgress()) : startScale;
}

ColorF FX::GetColor() {
    return WhiteColor;
}
