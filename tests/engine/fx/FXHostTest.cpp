/*
 * Drives an FXHost with hand-picked frame times and checks when effects start, move, draw and
 * disappear. AddEffect takes ownership of a heap object and starts it; Update counts timeLeft
 * down, and a finished effect is removed by a later update. Particle effects borrow an emitter
 * from the host's MP_Manager, so a test may keep the emitter pointer after its effect is gone, but
 * not after the manager is. Paths, easing and fading are tested on objects that no host holds, and
 * drawn quads are read back from the NullRenderer's call list.
 */
#include "engine/fx/FXHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/core/DescFile.h"
#include "engine/core/Random.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/NullRenderer.h"
#include "engine/graphics/Sprite.h"

namespace {

// A burst of one particle living 500 ms, and an emitter that emits until stopped.
const char kEffects[] =
    "<Emitter>\n{\n Name = Puff\n Burst = 1\n Life = 0.5\n}\n"
    "<Emitter>\n{\n Name = Stream\n Loop = 1\n Rate = 100\n Life = 0.2\n}\n";

class FXHostTest : public testing::Test {
protected:
    void SetUp() override {
        CreateRenderer();
        auto manager = std::make_unique<MP_Manager>();
        manager->LoadEffectText(kEffects);
        host.SetParticleManager(std::move(manager));
    }
    void TearDown() override {
        // The host is a member and outlives this function, so its manager is dropped by hand while
        // the renderer still exists.
        host.ShutdownParticles();
        DestroyFonts();
        DestroyRenderer();
    }
    FXHost host;
};

// Counts its calls; OnFinish may add a follower to the host.
class ProbeFX : public FXBase {
public:
    // Setting both times puts progress at 0. The update counter belongs to the caller, so reading
    // it does not depend on the effect still being alive.
    explicit ProbeFX(float life, int* updates = nullptr) : updates_(updates) { timeLeft = duration = life; }
    void Update(float frameTimeMs) override {
        if (updates_) ++*updates_;
        FXBase::Update(frameTimeMs);
    }
    void Draw() override { ++draws; }
    void OnStart() override { ++starts; }
    void OnFinish() override {
        if (follower && hostToFeed) hostToFeed->AddEffect(follower);
    }
    int starts = 0;
    int draws = 0;
    FXBase* follower = nullptr;
    FXHost* hostToFeed = nullptr;

private:
    int* updates_;
};

bool Contains(const std::vector<FXBase*>& list, const FXBase* effect) {
    for (const FXBase* e : list) {
        if (e == effect) return true;
    }
    return false;
}

}  // namespace

TEST_F(FXHostTest, ProgressIsHalfAtThreeHundredOfSixHundredAndTheEffectGoesAfterZero) {
    auto* effect = new ProbeFX(600.0f);
    host.AddEffect(effect);
    EXPECT_EQ(effect->starts, 1);
    host.Update(150.0f);
    host.Update(150.0f);
    EXPECT_FLOAT_EQ(effect->GetProgress(), 0.5f);
    host.Update(300.0f);
    EXPECT_FLOAT_EQ(effect->timeLeft, 0.0f);
    ASSERT_TRUE(Contains(host.activeEffects, effect));  // reached 0 in this update, not deleted yet
    // The effect kept its place for one more frame at progress 1, so it could be drawn in its
    // final state. The host deletes it here, and the pointer must not be used afterwards.
    host.Update(16.0f);
    EXPECT_TRUE(host.activeEffects.empty());
}

TEST_F(FXHostTest, LoopingCountDownWrapsRoundTheDuration) {
    struct Case {
        bool loop;
        float timeLeft;
        float frame;
        float expected;
    };
    const Case cases[] = {
        {true, 100.0f, 160.0f, 940.0f},
        {true, 500.0f, 160.0f, 340.0f},
        {false, 100.0f, 160.0f, 0.0f},
    };
    // SpriteFX and LinearInterpolationFX go through the same cases: 100 - 160 = -60, and a loop
    // adds the duration 1000 to reach 940, while without a loop the time is held at 0.
    for (const Case& c : cases) {
        SpriteFX sprite;
        sprite.duration = 1000.0f;
        sprite.timeLeft = c.timeLeft;
        sprite.loop = c.loop;
        sprite.Update(c.frame);
        EXPECT_FLOAT_EQ(sprite.timeLeft, c.expected) << c.timeLeft << " loop " << c.loop;
        LinearInterpolationFX line;
        line.duration = 1000.0f;
        line.timeLeft = c.timeLeft;
        line.loop = c.loop;
        line.Update(c.frame);
        EXPECT_FLOAT_EQ(line.timeLeft, c.expected);
    }
}

TEST(BezierSplineTest, ControlPointsForOneToSevenPathPoints) {
    std::vector<PointF> p;
    for (int i = 0; i < 7; ++i) p.emplace_back(float(i * 10), float(i * i));
    auto mid = [&](int a, int b) { return PointF((p[a].x + p[b].x) / 2, (p[a].y + p[b].y) / 2); };
    // A chain of k cubic pieces needs 3k + 1 points, hence 4, 7 and 10. Where two pieces meet, the
    // midpoint of the neighbouring handles is inserted, which keeps the direction the same on both
    // sides; where too few points remain for the last piece, the second to last path point is
    // doubled. A straight line is stored as just two points.
    const std::vector<std::vector<PointF>> expected = {
        {},
        {p[0], p[1]},
        {p[0], p[1], p[1], p[2]},
        {p[0], p[1], p[2], p[3]},
        {p[0], p[1], p[2], mid(2, 3), p[3], p[3], p[4]},
        {p[0], p[1], p[2], mid(2, 3), p[3], p[4], p[5]},
        {p[0], p[1], p[2], mid(2, 3), p[3], p[4], mid(4, 5), p[5], p[5], p[6]},
    };
    for (size_t n = 1; n <= 7; ++n) {
        BezierSpline spline;
        spline.SetPath(std::vector<PointF>(p.begin(), p.begin() + long(n)));
        const std::vector<PointF>& want = expected[n - 1];
        ASSERT_EQ(spline.controlPoints.size(), want.size()) << n << " points";
        for (size_t i = 0; i < want.size(); ++i) {
            EXPECT_FLOAT_EQ(spline.controlPoints[i].x, want[i].x) << n << " points, control " << i;
            EXPECT_FLOAT_EQ(spline.controlPoints[i].y, want[i].y) << n << " points, control " << i;
        }
    }
}

TEST(BezierSplineTest, EasingTable) {
    struct Case {
        int easing;
        float u;
        float f;
    };
    const Case cases[] = {
        {0, 0.25f, 0.25f},      {1, 0.5f, 0.25f},   {2, 0.5f, 0.6666667f}, {3, 0.25f, 0.125f},
        {3, 0.75f, 0.8333333f}, {3, 0.5f, 0.5f},    {7, 0.4f, 0.4f},       {0, 1.0f, 0.9999f},
        {1, 1.0f, 0.9999f},     {2, 1.0f, 0.9999f}, {3, 1.0f, 0.9999f},
    };
    // Easing 1 gives the square of 0.5, and 3 joins 1 and 2 at the middle: at 0.75 it is half plus
    // half of easing 2 at 0.5, 0.5 + 0.3333. The unknown number 7 returns u as it is. The result
    // is capped at 0.9999, not the parameter, as 0.9999 squared would be 0.9998.
    for (const Case& c : cases) {
        EXPECT_NEAR(ApplyEasing(c.easing, c.u), c.f, 1e-6f) << "easing " << c.easing << " at " << c.u;
    }
}

TEST(BezierSplineTest, EvaluateFollowsLineCurveAndClampsTheParameter) {
    BezierSpline line;
    line.SetPath({PointF(0, 0), PointF(100, 50)});
    EXPECT_FLOAT_EQ(line.Evaluate(0.5f).x, 50.0f);
    EXPECT_FLOAT_EQ(line.Evaluate(-3.0f).x, 0.0f);
    // A parameter past the end stops at 0.9999 of the way, so the line ends at 99.99 and not quite
    // at 100.
    EXPECT_NEAR(line.Evaluate(2.0f).x, 99.99f, 1e-3f);
    // P0, P1, P1, P2 at s = 0.5: (P0 + 6 P1 ... ) / 8 = P0/8 + 3/4 P1 + P2/8.
    BezierSpline curve;
    curve.SetPath({PointF(0, 0), PointF(40, 80), PointF(80, 0)});
    PointF half = curve.Evaluate(0.5f);
    EXPECT_FLOAT_EQ(half.x, 40.0f);
    EXPECT_FLOAT_EQ(half.y, 60.0f);
    BezierSpline empty;
    EXPECT_FLOAT_EQ(empty.Evaluate(0.5f).x, 0.0f);
    BezierSpline one;
    one.SetPath({PointF(7, 8)});
    // A single point makes no control points, yet Evaluate must return it and not the origin.
    EXPECT_FLOAT_EQ(one.Evaluate(0.3f).y, 8.0f);
}

TEST_F(FXHostTest, TextFadesOverTheLastThirtyPercent) {
    FontList.push_back(std::make_unique<Font>());
    FontList.push_back(std::make_unique<Font>());
    FontList.push_back(std::make_unique<Font>());
    FontList.push_back(std::make_unique<Font>());
    TextFX text;
    text.SetPath({PointF(0, 0), PointF(0, -100)});
    text.text = u"Wow";
    text.startColor = ColorF(1, 1, 1, 1);
    text.endColor = ColorF(1, 1, 1, 0);
    text.duration = 1000.0f;
    struct Case {
        float timeLeft;
        float alpha;
    };
    const Case cases[] = {{1000, 1.0f}, {500, 1.0f}, {300, 1.0f}, {150, 0.5f}, {0, 0.0f}};
    for (const Case& c : cases) {
        text.timeLeft = c.timeLeft;
        // Resets the colour, so a Draw that did nothing would not pass on the previous case's
        // value. Alpha stays at 1 until 30 percent of the time is left, then falls in a line: 150
        // of the last 300 ms gives 0.5.
        FontList[3]->colour = ColorF();
        text.Draw();
        EXPECT_NEAR(FontList[3]->colour.a, c.alpha, 1e-5f) << "time left " << c.timeLeft;
        EXPECT_FLOAT_EQ(FontList[3]->colour.r, 1.0f);
    }
    EXPECT_EQ(CurrentFontIndex, 3);
}

TEST_F(FXHostTest, DurationZeroLivesUntilItsEmitterStops) {
    PSFX* effect = host.AddParticleFX(0.0f, 2, PointF(10, 10), "Puff", 1.0f);
    ASSERT_NE(effect, nullptr);
    // Kept apart because the effect is deleted before the last check; the emitter belongs to the
    // manager and lives on.
    MP_Emitter* emitter = effect->emitter;
    ASSERT_NE(emitter, nullptr);
    EXPECT_EQ(emitter->GetLayer(), 2);
    for (int frame = 0; frame < 30; ++frame) {
        host.Update(16.0f);  // 480 ms: the particle is still alive
        ASSERT_TRUE(Contains(host.activeEffects, effect)) << frame;
    }
    host.Update(40.0f);  // the particle dies
    EXPECT_FALSE(emitter->IsPlaying());
    // At 520 ms the 500 ms particle is gone, and only this further update acts on the stopped
    // emitter and deletes the effect, which also frees the emitter.
    host.Update(16.0f);
    EXPECT_TRUE(host.activeEffects.empty());
    EXPECT_FALSE(emitter->IsAttached());
}

TEST_F(FXHostTest, KillEndsAnEffectThatWaitsForALoopingEmitter) {
    PSFX* effect = host.AddParticleFX(0.0f, 0, PointF(), "Stream", 1.0f);
    ASSERT_NE(effect, nullptr);
    MP_Emitter* emitter = effect->emitter;
    host.Update(16.0f);
    host.Update(16.0f);
    ASSERT_EQ(host.activeEffects.size(), 1u);
    // Stream loops and the duration is 0, so neither the clock nor the emitter would end this
    // effect; without Kill it would stay in the list.
    effect->Kill();
    host.Update(16.0f);
    EXPECT_TRUE(host.activeEffects.empty());
    EXPECT_FALSE(emitter->IsPlaying());  // deleting the effect interrupted it
}

TEST_F(FXHostTest, UnknownEmitterMakesNoParticleEffectAndASplineEffectWithoutOne) {
    EXPECT_EQ(host.AddParticleFX(0.0f, 0, PointF(), "No Such", 1.0f), nullptr);
    // Unlike AddParticleFX, this returns an effect even when no emitter has that name: the flight
    // has a path and a time to live without one.
    FX* flight = host.AddSplineFX(500.0f, {PointF(0, 0), PointF(10, 10)}, PointF(4, 4), nullptr, RectF(),
                                  "No Such", 0.0f, 360.0f, 1.0f, 1.0f);
    ASSERT_NE(flight, nullptr);
    EXPECT_EQ(flight->emitter, nullptr);
    EXPECT_EQ(host.activeEffects.size(), 1u);
}

TEST_F(FXHostTest, SplineEffectCarriesItsEmitterAlongThePathAndTurnsIt) {
    FX* flight = host.AddSplineFX(1000.0f, {PointF(0, 0), PointF(100, 0)}, PointF(4, 4), nullptr, RectF(),
                                  "Stream", 0.0f, 360.0f, 1.0f, 1.0f);
    ASSERT_NE(flight->emitter, nullptr);
    // The emitter must already stand at the path's start when the effect is added, or its first
    // particles could appear elsewhere.
    EXPECT_FLOAT_EQ(flight->emitter->GetPosition().x, 0.0f);
    host.Update(500.0f);
    EXPECT_FLOAT_EQ(flight->emitter->GetPosition().x, 50.0f);
    // The angle at half way, 180 degrees, added in radians.
    EXPECT_NEAR(flight->emitter->GetAngle(), 180.0f * DegToRad, 1e-4f);
}

TEST_F(FXHostTest, EffectsAddedInOnFinishWaitForTheNextFrame) {
    int followerUpdates = 0;
    auto* first = new ProbeFX(10.0f);
    auto* follower = new ProbeFX(1000.0f, &followerUpdates);
    first->follower = follower;
    first->hostToFeed = &host;
    host.AddEffect(first);
    host.Update(20.0f);  // first reaches 0
    host.Update(20.0f);  // first finishes, follower is added
    ASSERT_EQ(host.activeEffects.size(), 1u);
    EXPECT_EQ(host.activeEffects[0], follower);
    EXPECT_EQ(follower->starts, 1);
    EXPECT_EQ(followerUpdates, 0);
    host.Update(20.0f);
    EXPECT_EQ(followerUpdates, 1);
}

TEST_F(FXHostTest, DelayedEffectIsNeitherUpdatedNorDrawnUntilDue) {
    int updates = 0;
    auto* effect = new ProbeFX(1000.0f, &updates);
    effect->layer = 3;
    host.AddDelayedEffect(effect, 200.0f);
    for (int frame = 0; frame < 3; ++frame) {
        host.Update(60.0f);  // 180 ms
        host.DrawLayer(3);
    }
    EXPECT_EQ(effect->starts, 0);
    EXPECT_EQ(effect->draws, 0);
    EXPECT_TRUE(host.activeEffects.empty());
    // 180 + 30 = 210 ms passes the 200 ms delay. The effect moves to the active list and OnStart
    // runs, with its full time still ahead.
    host.Update(30.0f);  // due now: started, not yet updated
    EXPECT_EQ(effect->starts, 1);
    EXPECT_EQ(updates, 0);
    EXPECT_TRUE(host.delayedEffects.empty());
    host.DrawLayer(3);
    host.DrawLayer(2);
    EXPECT_EQ(effect->draws, 1);
}

TEST_F(FXHostTest, AnEmitterStaysWithItsLiveEffectAfterItStoppedByItself) {
    PSFX* first = host.AddParticleFX(2000.0f, 0, PointF(), "Puff", 1.0f);
    ASSERT_NE(first, nullptr);
    // 600 ms outlasts the 500 ms particle but not the 2000 ms effect, so a check of IsPlaying
    // alone would take this emitter for a free one and give it to the second effect too.
    for (int i = 0; i < 10; ++i) host.Update(60.0f);  // the burst is over, the effect lives on
    ASSERT_FALSE(first->emitter->IsPlaying());
    PSFX* second = host.AddParticleFX(0.0f, 0, PointF(50, 50), "Puff", 1.0f);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second->emitter, first->emitter);
    host.Update(16.0f);
    EXPECT_TRUE(second->emitter->IsPlaying());
    // Once the first effect is gone its emitter is free again.
    MP_Emitter* freed = first->emitter;
    first->Kill();
    host.Update(16.0f);
    EXPECT_EQ(host.GetEmitter("Puff"), freed);
}

TEST(LinearInterpolationTest, PathPositionByProgress) {
    LinearInterpolationFX fx;
    fx.pathPoints = {PointF(0, 0), PointF(30, 0), PointF(30, 10)};
    struct Case {
        float progress;
        float x;
        float y;
    };
    // The legs are 30 and 10 long, so they get 0.75 and 0.25 of the progress: 0.375 is half the
    // first, 0.875 half the second. Progress outside 0 to 1 is held at the ends.
    const Case cases[] = {{0.0f, 0, 0},   {0.375f, 15, 0}, {0.75f, 30, 0}, {0.875f, 30, 5},
                          {1.0f, 30, 10}, {2.0f, 30, 10},  {-1.0f, 0, 0}};
    for (const Case& c : cases) {
        PointF at = fx.GetPathPosition(c.progress);
        EXPECT_NEAR(at.x, c.x, 1e-4f) << c.progress;
        EXPECT_NEAR(at.y, c.y, 1e-4f) << c.progress;
    }
    // Shares that do not add up to exactly 1 still end on the last point.
    LinearInterpolationFX odd;
    odd.pathPoints = {PointF(0, 0), PointF(0.1f, 0.7f), PointF(0.3f, 0.2f), PointF(1.7f, 0.9f)};
    EXPECT_FLOAT_EQ(odd.GetPathPosition(1.0f).x, 1.7f);
    LinearInterpolationFX empty;
    EXPECT_FLOAT_EQ(empty.GetPathPosition(0.5f).x, 0.0f);
}

TEST_F(FXHostTest, KilledLinearEffectStandsOnItsLastPointAndAnEmptyPathDrawsNothing) {
    DescFile record("Name = cursor\nTexture = cursor.png\nSizeX = 1\nSizeY = 1\nTime = 400\n");
    Sprite sprite(record);
    Texture texture("cursor.png");
    texture.rendererId = 5;
    sprite.texture = &texture;
    auto* renderer = static_cast<NullRenderer*>(ActiveRenderer);

    LinearInterpolationFX fx;
    fx.pathPoints = {PointF(0, 0), PointF(100, 0)};
    fx.sprite = &sprite;
    fx.size = PointF(10, 10);
    fx.duration = fx.timeLeft = 500.0f;
    fx.loop = true;
    // Kill must win over loop, which would otherwise wrap the time round again. With progress at
    // its end, Draw puts the quad at x = 100, measured below as the mean of its vertices.
    fx.Kill();
    EXPECT_TRUE(fx.IsFinished());
    renderer->ClearCalls();
    fx.Draw();
    const RendererCall* strip = renderer->LastCall("DrawTriangleStrip");
    ASSERT_NE(strip, nullptr);
    float centreX = 0.0f;
    for (const Vertex& v : strip->vertices) centreX += v.x / float(strip->vertices.size());
    EXPECT_NEAR(centreX, 100.0f, 1e-3f);

    LinearInterpolationFX empty;
    empty.sprite = &sprite;
    empty.size = PointF(10, 10);
    renderer->ClearCalls();
    empty.Draw();
    EXPECT_TRUE(renderer->calls.empty());
}

TEST_F(FXHostTest, DeleteAllStopsTheEmittersAndEmptiesTheList) {
    PSFX* effect = host.AddParticleFX(1000.0f, 0, PointF(), "Stream", 1.0f);
    MP_Emitter* emitter = effect->emitter;
    // Gives the emitter live particles first, so the last check shows that they are cleared and
    // not just that emission stopped.
    host.Update(50.0f);
    ASSERT_FALSE(emitter->GetParticles().empty());
    FXHost::DeleteAll(host.activeEffects);
    EXPECT_TRUE(host.activeEffects.empty());
    EXPECT_FALSE(emitter->IsPlaying());
    EXPECT_TRUE(emitter->GetParticles().empty());
}

TEST(FXHostShutdownTest, DelayedEffectsLetGoOfTheirEmittersBeforeTheManagerGoes) {
    CreateRenderer();
    {
        FXHost host;
        auto manager = std::make_unique<MP_Manager>();
        manager->LoadEffectText(kEffects);
        host.SetParticleManager(std::move(manager));
        auto* flight = new FX();
        flight->timeLeft = flight->duration = 500.0f;
        flight->AttachEmitter(1.0f, host.GetEmitter("Stream"), PointF());
        host.AddDelayedEffect(flight, 100.0f);
        host.AddParticleFX(0.0f, 0, PointF(), "Puff", 1.0f);
        // Active effects are deleted here, but delayed ones are kept and have their emitter
        // pointer cleared, as the emitters die with the manager.
        host.ShutdownParticles();
        EXPECT_EQ(host.GetParticleManager(), nullptr);
        EXPECT_TRUE(host.activeEffects.empty());
        ASSERT_EQ(host.delayedEffects.size(), 1u);
        EXPECT_EQ(flight->emitter, nullptr);
        EXPECT_EQ(host.GetEmitter("Puff"), nullptr);
        // The flight still starts and lives out its time without particles.
        host.Update(200.0f);
        // The step before started the flight, this one takes its 500 ms to 0, and the next removes
        // it.
        host.Update(600.0f);
        host.Update(16.0f);
        EXPECT_TRUE(host.activeEffects.empty());
    }  // the host's destructor meets no dangling emitter
    DestroyRenderer();
}

TEST_F(FXHostTest, TexturedEffectDrawsItsScaledQuadOnThePathAndNothingWithoutATexture) {
    auto* renderer = static_cast<NullRenderer*>(ActiveRenderer);
    Texture texture("bonus.png");
    texture.rendererId = 9;
    FX fx;
    fx.SetPath({PointF(0, 0), PointF(200, 100)});
    fx.duration = 1000.0f;
    fx.timeLeft = 500.0f;
    fx.size = PointF(20, 10);
    fx.startScale = 1.0f;
    fx.endScale = 3.0f;
    fx.texture = &texture;
    renderer->ClearCalls();
    fx.Draw();
    const RendererCall* strip = renderer->LastCall("DrawTriangleStrip");
    ASSERT_NE(strip, nullptr);
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (const Vertex& v : strip->vertices) {
        minX = std::min(minX, v.x);
        maxX = std::max(maxX, v.x);
        minY = std::min(minY, v.y);
        maxY = std::max(maxY, v.y);
    }
    // Half way the scale is 2, between 1 and 3, so 20 x 10 becomes 40 x 20 round the path's middle
    // point (100, 50).
    EXPECT_NEAR(maxX - minX, 40.0f, 1e-3f);
    EXPECT_NEAR(maxY - minY, 20.0f, 1e-3f);
    EXPECT_NEAR((minX + maxX) / 2, 100.0f, 1e-3f);
    EXPECT_NEAR((minY + maxY) / 2, 50.0f, 1e-3f);
    EXPECT_EQ(strip->vertices[0].a, 255);

    fx.texture = nullptr;
    renderer->ClearCalls();
    fx.Draw();
    EXPECT_TRUE(renderer->calls.empty());
}
