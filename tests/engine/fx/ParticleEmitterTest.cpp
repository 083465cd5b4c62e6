/*
 * Steps particle emitters by hand in milliseconds, then goes through the effect text reader and
 * the host's lookup by name. An emitter test fills a description, builds an emitter from it,
 * seeds, restarts and plays it, and reads the live particles back after a few updates. The reader
 * test feeds in a text and compares the descriptions that come out. The lookup tests work on a
 * host that owns a manager, and those that count random draws set the game's global generator to a
 * known state first.
 */
#include "engine/fx/ParticleEmitter.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/DescFile.h"
#include "engine/core/Random.h"
#include "engine/fx/FXHost.h"
#include "engine/fx/ParticleManager.h"

namespace {

// Life, speed and spin are ranges here, so the seed decides what each particle gets. The shortest
// life is 300 ms, longer than the 80 ms and 160 ms that the seed and scale tests run, so no
// particle has died when they compare.
MP_EmitterDesc Spray() {
    MP_EmitterDesc d;
    d.name = "Spray";
    d.burst = 20;
    d.lifeMin = 0.3f;
    d.lifeMax = 0.6f;
    d.speedMin = 50.0f;
    d.speedMax = 200.0f;
    d.spread = 90.0f;
    d.direction = 45.0f;
    d.gravity = PointF(0.0f, 400.0f);
    d.sizeStart = 12.0f;
    d.sizeEnd = 4.0f;
    d.area = 10.0f;
    d.spinMin = -90.0f;
    d.spinMax = 90.0f;
    return d;
}

// Nothing is emitted here: the burst comes with the first Update, so an angle or position set
// after this call still applies to it. An angle set before it would be lost, because Restart puts
// the angle back to zero.
void Start(MP_Emitter& emitter, uint32_t seed, float scale = 1.0f) {
    emitter.SetRandomSeed(seed);
    emitter.SetScale(scale);
    emitter.Restart();
    emitter.Play();
}

}  // namespace

TEST(ParticleEmitterTest, SameSeedGivesTheSameParticlesAndAnotherSeedOthers) {
    MP_Emitter a(Spray()), b(Spray()), c(Spray());
    Start(a, 77);
    Start(b, 77);
    Start(c, 78);
    for (int i = 0; i < 5; ++i) {
        a.Update(16.0f);
        b.Update(16.0f);
        c.Update(16.0f);
    }
    ASSERT_EQ(a.GetParticles().size(), 20u);
    ASSERT_EQ(b.GetParticles().size(), 20u);
    int differing = 0;
    for (size_t i = 0; i < a.GetParticles().size(); ++i) {
        // Compared without tolerance: equal seeds and equal steps must run the very same float
        // operations.
        EXPECT_EQ(a.GetParticles()[i].position.x, b.GetParticles()[i].position.x);
        EXPECT_EQ(a.GetParticles()[i].position.y, b.GetParticles()[i].position.y);
        EXPECT_EQ(a.GetParticles()[i].life, b.GetParticles()[i].life);
        if (a.GetParticles()[i].position.x != c.GetParticles()[i].position.x) ++differing;
    }
    // Not all 20 need to differ, which leaves room for a few x positions that agree by chance.
    EXPECT_GT(differing, 15);
}

TEST(ParticleEmitterTest, FiniteBurstReportsStoppedAfterItsLastParticleDies) {
    MP_EmitterDesc d = Spray();
    // With both ends equal the seed has no say in the life, so the test knows which update ends
    // the burst.
    d.lifeMin = d.lifeMax = 0.1f;
    MP_Emitter emitter(d);
    EXPECT_FALSE(emitter.IsPlaying());  // all start stopped
    Start(emitter, 5);
    emitter.Update(16.0f);
    EXPECT_FALSE(emitter.IsEmitting());  // a burst alone emits once
    EXPECT_TRUE(emitter.IsPlaying());
    // 66 ms in, short of the 100 ms life, so the particles alone keep the emitter playing.
    emitter.Update(50.0f);
    EXPECT_TRUE(emitter.IsPlaying());
    emitter.Update(50.0f);  // 116 ms: every particle is past its 100 ms
    EXPECT_TRUE(emitter.GetParticles().empty());
    EXPECT_FALSE(emitter.IsPlaying());
}

TEST(ParticleEmitterTest, InterruptClearsAtOnceWhileStopLetsParticlesPlayOut) {
    MP_EmitterDesc d = Spray();
    d.loop = true;
    d.rate = 200.0f;
    MP_Emitter stopped(d), interrupted(d);
    // Same seed and same 100 ms: the two emitters are in the same state until one is stopped and
    // the other interrupted.
    Start(stopped, 1);
    Start(interrupted, 1);
    stopped.Update(100.0f);
    interrupted.Update(100.0f);
    stopped.Stop();
    interrupted.Interrupt();
    EXPECT_TRUE(interrupted.GetParticles().empty());
    EXPECT_FALSE(interrupted.IsPlaying());
    size_t before = stopped.GetParticles().size();
    EXPECT_TRUE(stopped.IsPlaying());
    // At 200 particles a second, 10 ms would bring two more if Stop had not ended the emission.
    stopped.Update(10.0f);
    EXPECT_LE(stopped.GetParticles().size(), before);  // no new ones
    // One second exceeds the longest life of 600 ms, so whatever was left after Stop is dead by
    // now.
    stopped.Update(1000.0f);
    EXPECT_FALSE(stopped.IsPlaying());
}

TEST(ParticleEmitterTest, RateEmitsForTheDurationOnly) {
    MP_EmitterDesc d;
    d.name = "Trickle";
    d.rate = 100.0f;
    d.duration = 0.5f;
    // Lives of 10 s outlast the single second simulated, so the particles alive at the end are all
    // that were emitted.
    d.lifeMin = d.lifeMax = 10.0f;
    MP_Emitter emitter(d);
    Start(emitter, 3);
    for (int i = 0; i < 100; ++i) emitter.Update(10.0f);
    // The loop covers 1 s in steps of 10 ms, one particle due per step, but emission ends after
    // 0.5 s: 100 x 0.5 = 50.
    EXPECT_EQ(emitter.GetParticles().size(), 50u);
    EXPECT_FALSE(emitter.IsEmitting());
}

TEST(ParticleEmitterTest, ScaleDoublesSizeAndSpread) {
    MP_Emitter one(Spray()), two(Spray());
    // The shared seed gives both emitters the same draws, so particle i of one is the partner of
    // particle i of the other and only the scale separates them.
    Start(one, 42, 1.0f);
    Start(two, 42, 2.0f);
    for (int i = 0; i < 8; ++i) {
        one.Update(20.0f);
        two.Update(20.0f);
    }
    ASSERT_EQ(one.GetParticles().size(), two.GetParticles().size());
    ASSERT_FALSE(one.GetParticles().empty());
    for (size_t i = 0; i < one.GetParticles().size(); ++i) {
        const MP_Particle& p = one.GetParticles()[i];
        const MP_Particle& q = two.GetParticles()[i];
        // Neither emitter is moved, so positions are measured from the origin and doubling the
        // scale doubles the coordinates themselves.
        EXPECT_NEAR(q.position.x, 2.0f * p.position.x, 1e-3f) << i;
        EXPECT_NEAR(q.position.y, 2.0f * p.position.y, 1e-3f) << i;
        EXPECT_FLOAT_EQ(two.SizeAt(q), 2.0f * one.SizeAt(p)) << i;
        // Rotation is an angle and must not grow with the scale.
        EXPECT_FLOAT_EQ(q.rotation, p.rotation);
    }
}

// A flight turns its emitter every frame; reused, the emitter must not start turned.
TEST(ParticleEmitterTest, ARestartForgetsTheAngle) {
    MP_EmitterDesc d;
    d.name = "Jet";
    MP_Emitter emitter(d);
    emitter.SetAngle(2.5f);
    emitter.Restart();
    EXPECT_EQ(emitter.GetAngle(), 0.0f);
}

TEST(ParticleEmitterTest, AngleTurnsTheEmissionAndMovingLeavesParticlesBehind) {
    MP_EmitterDesc d;
    d.name = "Jet";
    d.burst = 1;
    // No spread and a single speed leave one possible velocity, which makes the end position
    // predictable.
    d.spread = 0.0f;
    d.speedMin = d.speedMax = 100.0f;
    MP_Emitter emitter(d);
    Start(emitter, 9);
    emitter.SetAngle(90.0f);
    emitter.Move(PointF(10.0f, 10.0f));
    // The particle is emitted at (10, 10) by this update and has not travelled yet. Only the
    // second update moves it, by 100 px/s x 0.1 s = 10 px, which gives y = 20 and not 30.
    emitter.Update(100.0f);
    // If live particles followed their emitter, this jump would carry the particle far from (10,
    // 20).
    emitter.Move(PointF(500.0f, 500.0f));
    emitter.Update(100.0f);
    ASSERT_EQ(emitter.GetParticles().size(), 1u);
    EXPECT_NEAR(emitter.GetParticles()[0].position.x, 10.0f, 1e-3f);
    EXPECT_NEAR(emitter.GetParticles()[0].position.y, 20.0f, 1e-3f);  // down: 100 px/s for 100 ms
}

TEST(ParticleEmitterTest, ColourAndSizeFollowTheParticleLife) {
    MP_EmitterDesc d;
    d.colorStart = ColorF(1, 0, 0, 1);
    d.colorEnd = ColorF(0, 0, 1, 0);
    d.sizeStart = 10.0f;
    d.sizeEnd = 30.0f;
    MP_Emitter emitter(d);
    // Filled in by hand instead of emitted, so the age is exact: 0.5 of 2 s is a quarter of the
    // life. Red goes from 1 to 0 and reaches 0.75, and the size goes from 10 to 30 and reaches 15.
    MP_Particle p;
    p.life = 2.0f;
    p.age = 0.5f;
    p.sizeStart = 10.0f;
    p.sizeEnd = 30.0f;
    ColorF c = emitter.ColorAt(p);
    EXPECT_FLOAT_EQ(c.r, 0.75f);
    EXPECT_FLOAT_EQ(c.b, 0.25f);
    EXPECT_FLOAT_EQ(c.a, 0.75f);
    EXPECT_FLOAT_EQ(emitter.SizeAt(p), 15.0f);
}

TEST(EffectFileTest, BlocksReadWithTheirKeysAndBadValuesKeepDefaults) {
    const char text[] =
        "// comment\n"
        "<Emitter>\n{\n Name = Break Chip A\n Image = shard.png\n Blend = additive\n Duration = 1.5\n"
        " Loop = 1\n Rate = 30\n Burst = 12\n Life = 0.35, 0.7\n Speed = 160, 420\n Direction = 270\n"
        " Spread = 45\n Gravity = 0, 900\n Size = 30, 10\n Color = 255, 0, 51, 128\n"
        " ColorEnd = 0, 255, 0\n Spin = -360, 360\n Area = 20\n}\n"
        "<Other>\n{\n Name = Ignored\n}\n"
        "<Emitter>\n{\n Image = nameless.png\n}\n"
        "<Emitter>\n{\n Name = Plain\n Life = -4\n Burst = 999999\n Rate = abc\n Size = -3\n}\n"
        "<Emitter>\n{\n Name = Break Chip A\n Burst = 1\n}\n";
    MP_Manager manager;
    // Five blocks give three emitters: the block of another kind and the one without a name are
    // dropped, while the repeated name still counts.
    EXPECT_EQ(manager.LoadEffectText(text), 3);
    ASSERT_EQ(manager.GetEmitters().size(), 3u);
    const MP_EmitterDesc& a = manager.GetEmitters()[0]->GetDesc();
    EXPECT_EQ(a.name, "Break Chip A");
    EXPECT_EQ(a.image, "shard.png");
    EXPECT_TRUE(a.additive);
    EXPECT_FLOAT_EQ(a.duration, 1.5f);
    EXPECT_TRUE(a.loop);
    EXPECT_FLOAT_EQ(a.rate, 30.0f);
    EXPECT_EQ(a.burst, 12);
    EXPECT_FLOAT_EQ(a.lifeMin, 0.35f);
    EXPECT_FLOAT_EQ(a.lifeMax, 0.7f);
    EXPECT_FLOAT_EQ(a.speedMax, 420.0f);
    EXPECT_FLOAT_EQ(a.direction, 270.0f);
    EXPECT_FLOAT_EQ(a.spread, 45.0f);
    EXPECT_FLOAT_EQ(a.gravity.y, 900.0f);
    EXPECT_FLOAT_EQ(a.sizeStart, 30.0f);
    EXPECT_FLOAT_EQ(a.sizeEnd, 10.0f);
    EXPECT_FLOAT_EQ(a.colorStart.r, 1.0f);
    // Colour channels are divided by 255, so 51 becomes 0.2.
    EXPECT_FLOAT_EQ(a.colorStart.b, 0.2f);
    EXPECT_NEAR(a.colorStart.a, 128.0f / 255.0f, 1e-6f);
    EXPECT_FLOAT_EQ(a.colorEnd.g, 1.0f);
    // ColorEnd lists three numbers only; a missing alpha means fully opaque.
    EXPECT_FLOAT_EQ(a.colorEnd.a, 1.0f);
    EXPECT_FLOAT_EQ(a.spinMin, -360.0f);
    EXPECT_FLOAT_EQ(a.area, 20.0f);

    const MP_EmitterDesc& plain = manager.GetEmitters()[1]->GetDesc();
    EXPECT_FALSE(plain.additive);
    // The text says -4. Colour and size are taken at age over life, so the life has to come out
    // positive.
    EXPECT_GT(plain.lifeMin, 0.0f);
    // The 999999 in the text is cut to the upper limit for a burst.
    EXPECT_EQ(plain.burst, 4096);
    EXPECT_FLOAT_EQ(plain.rate, 0.0f);
    EXPECT_FLOAT_EQ(plain.sizeStart, 0.0f);
    // Two blocks of one name: the first is the one found.
    EXPECT_EQ(manager.FindFirst("Break Chip A"), manager.GetEmitters()[0].get());
    // Names are matched with their case, so the lower-case spelling finds nothing.
    EXPECT_EQ(manager.FindFirst("break chip a"), nullptr);
}

// Each test gets a fresh host whose manager holds a single emitter, Star Burst, with three
// particles that live 200 ms. The host takes ownership of the manager, so tests reach it through
// the host afterwards.
class GetEmitterTest : public testing::Test {
protected:
    void SetUp() override {
        auto manager = std::make_unique<MP_Manager>();
        manager->LoadEffectText("<Emitter>\n{\n Name = Star Burst\n Burst = 3\n Life = 0.2\n}\n");
        host.SetParticleManager(std::move(manager));
    }
    void TearDown() override { host.ShutdownParticles(); }
    FXHost host;
};

TEST_F(GetEmitterTest, TwoRequestsWhileTheFirstPlaysGiveTwoAndAStoppedOneIsReused) {
    MP_Emitter* first = host.GetEmitter("Star Burst");
    ASSERT_NE(first, nullptr);
    first->Restart();
    first->Play();
    // The only emitter of this name is busy, so the request adds a copy to the manager's list and
    // returns that.
    MP_Emitter* second = host.GetEmitter("Star Burst");
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(second->GetName(), "Star Burst");
    EXPECT_EQ(host.GetParticleManager()->GetEmitters().size(), 2u);
    first->Update(16.0f);
    // 316 ms in total, past the 200 ms life, so the first emitter is free again.
    first->Update(300.0f);
    ASSERT_FALSE(first->IsPlaying());
    // The second emitter was never played and is free as well, yet the original is the one handed
    // back, and the list does not grow.
    EXPECT_EQ(host.GetEmitter("Star Burst"), first);
    EXPECT_EQ(host.GetParticleManager()->GetEmitters().size(), 2u);
}

TEST_F(GetEmitterTest, EachRequestDrawsTheGameGeneratorExactlyOnce) {
    // Records the generator's state after one and after two draws. The lookups below start from
    // the same state and must land on the same values, which shows how many draws each one made.
    SetRandState(12345);
    Rand();
    const uint32_t afterOne = GetRandState();
    Rand();
    const uint32_t afterTwo = GetRandState();

    SetRandState(12345);
    MP_Emitter* reused = host.GetEmitter("Star Burst");
    ASSERT_NE(reused, nullptr);
    EXPECT_EQ(GetRandState(), afterOne);
    // Playing makes the emitter busy, so the next request has to copy. Making a copy costs one
    // draw, just like reusing.
    reused->Play();
    ASSERT_NE(host.GetEmitter("Star Burst"), nullptr);  // a copy
    EXPECT_EQ(GetRandState(), afterTwo);
    // An unknown name returns null before any draw, so a missing effect does not shift the game's
    // random sequence.
    EXPECT_EQ(host.GetEmitter("Nothing Here"), nullptr);
    EXPECT_EQ(GetRandState(), afterTwo);
}

TEST(GetEmitterWithoutParticlesTest, NoManagerGivesNullAndDrawsNothing) {
    FXHost host;
    SetRandState(99);
    EXPECT_EQ(host.GetEmitter("Star Burst"), nullptr);
    EXPECT_EQ(GetRandState(), 99u);
    EXPECT_EQ(host.AddParticleFX(0.0f, 3, PointF(), "Star Burst", 1.0f), nullptr);
}
