/*
 * Reads one emitter's settings from a block of the effect file and simulates the particles it
 * gives off. Each Update first ages and moves the live particles, then, while emitting, adds new
 * ones from the burst and the rate. Particles take their random values and scaled sizes at birth;
 * colour and size at a given age are worked out on request from their progress through life. Play
 * alone continues where emission stood, so a replay from the beginning needs Restart as well.
 */
#include "engine/fx/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/DescFile.h"
#include "engine/core/Log.h"
#include "engine/core/StringUtils.h"

namespace {

// Bounds that keep a bad effect file from eating the frame or the memory.
constexpr int MaxBurst = 4096;
constexpr float MaxRate = 10000.0f;
constexpr size_t MaxLiveParticles = 16384;
// Keeps every life above zero, so that age / life can be divided.
constexpr float MinLife = 0.001f;
constexpr float TwoPi = 6.2831853f;

float Lerp(float a, float b, float f) {
    return a + (b - a) * f;
}

std::string Trimmed(std::string text) {
    TrimRight(text);
    TrimLeft(text);
    return text;
}

// All or nothing: a missing key, an empty list or one non-finite number leaves out untouched,
// which is how the defaults survive. NaN has to be stopped here because the later clamps would let
// it through.
bool ReadNumbers(const DescFile& block, const char* key, std::vector<float>& out) {
    std::vector<float> values;
    if (!block.GetFloatList(key, values) || values.empty()) return false;
    for (float value : values) {
        if (!std::isfinite(value)) return false;
    }
    out = values;
    return true;
}

void ReadFloat(const DescFile& block, const char* key, float& out) {
    std::vector<float> values;
    if (ReadNumbers(block, key, values)) out = values[0];
}

// "min, max"; one number sets both.
void ReadRange(const DescFile& block, const char* key, float& low, float& high) {
    std::vector<float> values;
    if (!ReadNumbers(block, key, values)) return;
    low = values[0];
    high = values.size() > 1 ? values[1] : values[0];
}

void ReadPoint(const DescFile& block, const char* key, PointF& out) {
    std::vector<float> values;
    if (!ReadNumbers(block, key, values)) return;
    out = PointF(values[0], values.size() > 1 ? values[1] : 0.0f);
}

// "r, g, b" or "r, g, b, a", 0 to 255.
void ReadColor(const DescFile& block, const char* key, ColorF& out) {
    std::vector<float> values;
    // Fewer than three numbers keep the colour already there; without a fourth the colour is
    // opaque.
    if (!ReadNumbers(block, key, values) || values.size() < 3) return;
    auto channel = [](float v) { return std::clamp(v, 0.0f, 255.0f) / 255.0f; };
    out = ColorF(channel(values[0]), channel(values[1]), channel(values[2]),
                 values.size() > 3 ? channel(values[3]) : 1.0f);
}

void ReadFlag(const DescFile& block, const char* key, bool& out) {
    std::string value;
    if (block.GetString(key, value)) ParseBool(value, out);
}

// lifeMin is settled before lifeMax, which is then raised to it: "2, 1" becomes 2 to 2. Speed and
// spin stay as read, since blending between two ends works in either order and with negative
// values.
void ClampDesc(MP_EmitterDesc& d) {
    d.duration = std::max(d.duration, 0.0f);
    d.rate = std::clamp(d.rate, 0.0f, MaxRate);
    d.burst = std::clamp(d.burst, 0, MaxBurst);
    d.lifeMin = std::max(d.lifeMin, MinLife);
    d.lifeMax = std::max(d.lifeMax, d.lifeMin);
    d.sizeStart = std::max(d.sizeStart, 0.0f);
    d.sizeEnd = std::max(d.sizeEnd, 0.0f);
    d.area = std::max(d.area, 0.0f);
}

}  // namespace

bool ReadEmitterDesc(const DescFile& block, MP_EmitterDesc& out) {
    // Filled in a local copy, so out changes only when the block is accepted.
    MP_EmitterDesc d;
    std::string name;
    if (!block.GetString("Name", name) || Trimmed(name).empty()) {
        DebugLog("Particle effect file: an <Emitter> block without a Name is skipped");
        return false;
    }
    d.name = Trimmed(name);
    std::string text;
    if (block.GetString("Image", text)) d.image = Trimmed(text);
    if (block.GetString("Blend", text)) d.additive = ToLower(Trimmed(text)) == "additive";
    ReadFloat(block, "Duration", d.duration);
    ReadFlag(block, "Loop", d.loop);
    ReadFloat(block, "Rate", d.rate);
    float burst = 0.0f;
    ReadFloat(block, "Burst", burst);
    // Clamped while still a float, because converting a float outside int's range is undefined.
    d.burst = static_cast<int>(std::clamp(burst, 0.0f, static_cast<float>(MaxBurst)));
    ReadRange(block, "Life", d.lifeMin, d.lifeMax);
    ReadRange(block, "Speed", d.speedMin, d.speedMax);
    ReadFloat(block, "Direction", d.direction);
    ReadFloat(block, "Spread", d.spread);
    ReadPoint(block, "Gravity", d.gravity);
    ReadRange(block, "Size", d.sizeStart, d.sizeEnd);
    ReadColor(block, "Color", d.colorStart);
    // Copied before ColorEnd is read, so a block without that key keeps one colour for the
    // particle's whole life.
    d.colorEnd = d.colorStart;
    ReadColor(block, "ColorEnd", d.colorEnd);
    ReadRange(block, "Spin", d.spinMin, d.spinMax);
    ReadFloat(block, "Area", d.area);
    ClampDesc(d);
    out = d;
    return true;
}

MP_Emitter::MP_Emitter(const MP_EmitterDesc& desc) : desc_(desc) {}

// A reused emitter starts unturned: a flight adds its own angle every frame.
void MP_Emitter::Restart() {
    // The random state, position and scale are kept, so a replay gives different particles unless
    // the emitter is seeded again.
    angle_ = 0.0f;
    particles_.clear();
    burstDone_ = false;
    emissionTime_ = 0.0f;
    rateCarry_ = 0.0f;
}

// A non-looping emitter already past its duration gives nothing more and stops again at the next
// update, unless Restart came first.
void MP_Emitter::Play() {
    emitting_ = true;
}

void MP_Emitter::Stop() {
    emitting_ = false;
}

void MP_Emitter::Interrupt() {
    emitting_ = false;
    particles_.clear();
}

void MP_Emitter::SetScale(float scale) {
    if (scale > 0.0f && std::isfinite(scale)) scale_ = scale;
}

void MP_Emitter::SetRandomSeed(uint32_t seed) {
    randomState_ = seed;
}

// A 32-bit mixing generator: uniform in [0, 1).
float MP_Emitter::NextRandom() {
    uint32_t z = (randomState_ += 0x9E3779B9u);
    z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
    z = (z ^ (z >> 13)) * 0xC2B2AE35u;
    z ^= z >> 16;
    // Keeps the top 24 bits, which a float holds exactly. The largest result is 16777215 /
    // 16777216, so rounding never reaches 1.
    return static_cast<float>(z >> 8) * (1.0f / 16777216.0f);
}

// Six random draws per particle, in a fixed order; adding or moving one changes what every seed
// produces. At MaxLiveParticles the rest of the count is dropped, not postponed.
void MP_Emitter::Emit(int count) {
    for (int i = 0; i < count && particles_.size() < MaxLiveParticles; ++i) {
        MP_Particle p;
        float areaAngle = NextRandom() * TwoPi;
        // The square root spreads births evenly over the disc instead of crowding the centre: a
        // draw of 0.25 lands at half the radius.
        float radius = std::sqrt(NextRandom()) * desc_.area * scale_;
        p.position =
            PointF(position_.x + std::cos(areaAngle) * radius, position_.y + std::sin(areaAngle) * radius);
        // The spread is centred on the direction: direction 0 with spread 90 gives angles from -45
        // to just under 45.
        float direction = (desc_.direction + angle_ + desc_.spread * (NextRandom() - 0.5f)) * DegToRad;
        float speed = Lerp(desc_.speedMin, desc_.speedMax, NextRandom()) * scale_;
        p.velocity = PointF(std::cos(direction) * speed, std::sin(direction) * speed);
        p.life = Lerp(desc_.lifeMin, desc_.lifeMax, NextRandom());
        p.spin = Lerp(desc_.spinMin, desc_.spinMax, NextRandom());
        p.sizeStart = desc_.sizeStart * scale_;
        p.sizeEnd = desc_.sizeEnd * scale_;
        particles_.push_back(p);
    }
}

void MP_Emitter::AdvanceEmission(float seconds) {
    if (!burstDone_) {
        Emit(desc_.burst);
        burstDone_ = true;
    }
    // A non-looping emitter emits only for what is left of its duration: with duration 1, a 0.1 s
    // step from 0.95 counts as 0.05.
    float emitting = desc_.loop ? seconds : std::min(seconds, std::max(desc_.duration - emissionTime_, 0.0f));
    // The fraction is carried over, otherwise a low rate would never emit. At rate 50 and 0.016 s
    // each step owes 0.8: the first emits none, the second reaches 1.6, emits 1 and keeps 0.6.
    rateCarry_ += desc_.rate * emitting;
    float whole = std::floor(rateCarry_);
    rateCarry_ -= whole;
    Emit(static_cast<int>(whole));
    emissionTime_ += seconds;
    if (!desc_.loop) {
        // With duration 0 this ends emission in the first update, after the burst.
        if (emissionTime_ >= desc_.duration) emitting_ = false;
    } else if (desc_.duration > 0.0f && emissionTime_ >= desc_.duration) {
        // A looping emitter with a duration bursts again at the start of every cycle.
        emissionTime_ = std::fmod(emissionTime_, desc_.duration);
        // One burst per update, however many cycles the step covered; the remainder carries on, so
        // time 2.1 of a 2 s cycle becomes 0.1.
        Emit(desc_.burst);
    }
}

void MP_Emitter::AdvanceParticles(float seconds) {
    // Ageing happens inside the removal test, so expired particles go before any movement is spent
    // on them. Survivors keep their order.
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [seconds](MP_Particle& p) {
                                        p.age += seconds;
                                        return p.age >= p.life;
                                    }),
                     particles_.end());
    // Uses the emitter's present scale, so a later SetScale changes the pull on particles already
    // out, though not their sizes.
    PointF gravity(desc_.gravity.x * scale_, desc_.gravity.y * scale_);
    for (MP_Particle& p : particles_) {
        p.velocity.x += gravity.x * seconds;
        p.velocity.y += gravity.y * seconds;
        p.position.x += p.velocity.x * seconds;
        p.position.y += p.velocity.y * seconds;
        p.rotation += p.spin * seconds;
    }
}

void MP_Emitter::Update(float milliseconds) {
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // steps.
    if (!(milliseconds > 0.0f) || !std::isfinite(milliseconds)) return;
    float seconds = milliseconds / 1000.0f;
    // Existing particles move before new ones are born, so a newborn is first seen at age 0 on its
    // spawn point.
    AdvanceParticles(seconds);
    if (emitting_) AdvanceEmission(seconds);
}

ColorF MP_Emitter::ColorAt(const MP_Particle& particle) const {
    float f = std::clamp(particle.Progress(), 0.0f, 1.0f);
    const ColorF& a = desc_.colorStart;
    const ColorF& b = desc_.colorEnd;
    return ColorF(Lerp(a.r, b.r, f), Lerp(a.g, b.g, f), Lerp(a.b, b.b, f), Lerp(a.a, b.a, f));
}

// Going from 16 to 4, a particle a quarter through its life measures 13.
float MP_Emitter::SizeAt(const MP_Particle& particle) const {
    return Lerp(particle.sizeStart, particle.sizeEnd, std::clamp(particle.Progress(), 0.0f, 1.0f));
}
