/*
 * Steps a DragInertia through successive Update calls and checks the velocity after them. While
 * the pointer is held, velocity is its vertical travel per millisecond times scale; once let go, a
 * call takes decay off the speed until it rests at zero. The order of calls matters, since
 * lastPointer and released carry over from one to the next.
 */
#include "engine/ui/DragInertia.h"

#include <gtest/gtest.h>

namespace {

DragInertia MakeInertia() {
    DragInertia inertia;
    inertia.scale = 25.0f;
    inertia.decay = 10.0f;
    return inertia;
}

TEST(DragInertia, FlingDecaysToRest) {
    DragInertia inertia = MakeInertia();
    inertia.velocity = 35.0f;
    // 35 loses 10 per call; the fourth step would reach -5 but stops at 0 and stays there.
    const float expected[] = {25.0f, 15.0f, 5.0f, 0.0f, 0.0f};
    for (float value : expected) {
        inertia.Update(false, PointF(10, 10), 16.0f);
        EXPECT_FLOAT_EQ(inertia.velocity, value);
    }
}

TEST(DragInertia, NegativeFlingKeepsItsSign) {
    DragInertia inertia = MakeInertia();
    inertia.velocity = -35.0f;
    inertia.Update(false, PointF(10, 10), 16.0f);
    EXPECT_FLOAT_EQ(inertia.velocity, -25.0f);
}

TEST(DragInertia, DraggingMeasuresPointerSpeedExceptRightAfterRelease) {
    DragInertia inertia = MakeInertia();
    inertia.Update(true, PointF(10, 100), 20.0f);
    inertia.Update(true, PointF(10, 120), 20.0f);
    EXPECT_FLOAT_EQ(inertia.velocity, 20.0f / 20.0f * 25.0f);
    inertia.Update(false, PointF(10, 120), 20.0f);
    EXPECT_FLOAT_EQ(inertia.velocity, 15.0f);
    EXPECT_TRUE(inertia.released);
    // The new press may be far from the old release: that jump is no fling.
    inertia.Update(true, PointF(10, 500), 20.0f);
    EXPECT_FLOAT_EQ(inertia.velocity, 15.0f);
    EXPECT_FALSE(inertia.released);
    inertia.Update(true, PointF(10, 490), 10.0f);
    EXPECT_FLOAT_EQ(inertia.velocity, -25.0f);
}

TEST(DragInertia, OffScreenPointerChangesNothing) {
    DragInertia inertia = MakeInertia();
    inertia.Update(true, PointF(10, 100), 20.0f);
    float before = inertia.velocity;
    // An off-screen position skips the whole update: no decay, no release, and the last pointer
    // stays at 100.
    inertia.Update(false, PointF(-100, -100), 20.0f);
    EXPECT_FLOAT_EQ(inertia.lastPointer.y, 100.0f);
    EXPECT_FLOAT_EQ(inertia.velocity, before);
    EXPECT_FALSE(inertia.released);
}

}  // namespace
