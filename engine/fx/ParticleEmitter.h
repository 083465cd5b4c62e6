#pragma once
// Engine effects: one particle emitter of the effect file and its live particles.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/graphics/Geometry.h"

class DescFile;

// One "<Emitter>" block of the effect file (see EFFECTS.md). Times are seconds, distances
// pixels at scale 1, angles degrees (0 = right, 90 = down), colours 0..1.
struct MP_EmitterDesc {
    std::string name;
    std::string image;
    bool additive = false;
    float duration = 0.0f;
    bool loop = false;
    float rate = 0.0f;
    int burst = 0;
    float lifeMin = 1.0f;
    float lifeMax = 1.0f;
    float speedMin = 0.0f;
    float speedMax = 0.0f;
    float direction = 0.0f;
    float spread = 360.0f;
    PointF gravity;
    float sizeStart = 16.0f;
    float sizeEnd = 16.0f;
    ColorF colorStart = ColorF(1.0f, 1.0f, 1.0f, 1.0f);
    ColorF colorEnd = ColorF(1.0f, 1.0f, 1.0f, 1.0f);
    float spinMin = 0.0f;
    float spinMax = 0.0f;
    float area = 0.0f;
};

// Reads the keys of one block over the defaults; false (and a log line) without a name.
bool ReadEmitterDesc(const DescFile& block, MP_EmitterDesc& out);

// A live particle in screen pixels; size and speed already carry the emitter's scale.
struct MP_Particle {
    PointF position;
    PointF velocity;
    float age = 0.0f;  // seconds
    float life = 1.0f;
    float sizeStart = 0.0f;
    float sizeEnd = 0.0f;
    float rotation = 0.0f;  // degrees
    float spin = 0.0f;      // degrees per second

    float Progress() const { return life > 0.0f ? age / life : 1.0f; }
};

// Where an emitter's image sits in its atlas: the atlas index and the uv rectangle.
struct MP_FrameRef {
    int atlas = -1;
    RectF uv;
};

// A named emitter of the effect file. All start stopped. Particles live in screen space: moving
// the emitter moves where new ones are born, not the ones already out.
class MP_Emitter {
public:
    explicit MP_Emitter(const MP_EmitterDesc& desc);

    const std::string& GetName() const { return desc_.name; }
    const MP_EmitterDesc& GetDesc() const { return desc_; }

    // Back to the beginning: no particles, the burst and the emission time to come. Stays stopped
    // or running as it was.
    void Restart();
    void Play();
    // Emission ends; the particles out play to their end.
    void Stop();
    // Emission ends and every particle goes at once.
    void Interrupt();
    bool IsEmitting() const { return emitting_; }
    // Emitting, or particles still alive.
    bool IsPlaying() const { return emitting_ || !particles_.empty(); }

    void Move(const PointF& position) { position_ = position; }
    PointF GetPosition() const { return position_; }
    // Sizes, speeds, gravity and the spawn area grow with the scale; a scale of 0 or less is ignored.
    void SetScale(float scale);
    float GetScale() const { return scale_; }
    // Degrees added to the emission direction.
    void SetAngle(float degrees) { angle_ = degrees; }
    float GetAngle() const { return angle_; }
    void SetLayer(int layer) { layer_ = layer; }
    int GetLayer() const { return layer_; }
    // Copies with different seeds differ; the same seed gives the same particles.
    void SetRandomSeed(uint32_t seed);

    void Update(float milliseconds);
    const std::vector<MP_Particle>& GetParticles() const { return particles_; }
    // Colour of a particle at its age.
    ColorF ColorAt(const MP_Particle& particle) const;
    float SizeAt(const MP_Particle& particle) const;

    // Held by a live effect: not handed out again until that effect lets it go.
    bool IsAttached() const { return attached_; }
    void SetAttached(bool attached) { attached_ = attached; }

    MP_FrameRef frame;

private:
    float NextRandom();
    void Emit(int count);
    void AdvanceEmission(float seconds);
    void AdvanceParticles(float seconds);

    MP_EmitterDesc desc_;
    std::vector<MP_Particle> particles_;
    PointF position_;
    float scale_ = 1.0f;
    float angle_ = 0.0f;
    int layer_ = 0;
    uint32_t randomState_ = 1;
    bool emitting_ = false;
    bool burstDone_ = false;
    float emissionTime_ = 0.0f;  // seconds into the current cycle
    float rateCarry_ = 0.0f;     // fraction of a particle owed by the rate
    bool attached_ = false;
};
