/*
 * Checks how the score counter splits a score into digit places and rolls each place to its new
 * digit as frame time passes. The tests share two globals: LevelInstance.Score, which the control
 * compares with on Update, and FrameTimeMs, the time each Update spends. A control built after the
 * score is set starts settled on it, while a later change queues a roll on every place. SetUp
 * resets both globals, so the order of setting the score and building the control decides what a
 * test sees.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/Frame.h"
#include "game/field/Level.h"
#include "game/level/ScoreControl.h"

namespace {

// The places run from right to left: the first spans x 60 to 70 and the sixth 10 to 20, so index 0
// is the ones place.
std::vector<RectF> SixPlaces() {
    std::vector<RectF> rects;
    for (int k = 0; k < 6; ++k) rects.emplace_back(60.0f - 10 * k, 0.0f, 70.0f - 10 * k, 20.0f);
    return rects;
}

// The counter as it reads left to right (highest place first).
std::string Shown(const ScoreControl& control) {
    std::string text;
    for (auto it = control.digits.rbegin(); it != control.digits.rend(); ++it) text += it->ShownCharacter();
    return text;
}

class ScoreControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        LevelInstance = Level();
        FrameTimeMs = 100.0f;
    }
    // Makes one Update per started frame: with 100 ms frames, 400 gives four calls and 250 would
    // give three.
    void Run(ScoreControl& control, float ms) {
        for (float t = 0.0f; t < ms; t += FrameTimeMs) control.Update();
    }
};

TEST_F(ScoreControlTest, StartsSettledOnTheScoreWithLeadingZeros) {
    LevelInstance.Score = 120;
    ScoreControl control(SixPlaces());
    EXPECT_EQ(Shown(control), "000120");
}

TEST_F(ScoreControlTest, ShowsOnlyTheLowestDigitsOfALongScore) {
    LevelInstance.Score = 1234567;
    ScoreControl control(SixPlaces());
    EXPECT_EQ(Shown(control), "234567");
    LevelInstance.Score = 9876543;
    Run(control, 900.0f);
    EXPECT_EQ(Shown(control), "876543");
}

TEST_F(ScoreControlTest, ADigitRollsUpwardsThroughTheDigitsBetween) {
    ScoreControl control(SixPlaces());
    LevelInstance.Score = 3;
    control.Update();  // queues and spends the first 100 ms
    struct Step {
        float ms;
        char ones;
    };
    // 3 steps in 900 ms: one digit per 300 ms.
    const Step steps[] = {{200.0f, '1'}, {300.0f, '2'}, {300.0f, '3'}};
    // With 100 ms already spent, the checks fall at 300, 600 and 900 ms in total, just as each
    // step ends.
    for (const Step& step : steps) {
        Run(control, step.ms);
        EXPECT_EQ(control.digits[0].ShownCharacter(), step.ones) << step.ms;
    }
    EXPECT_TRUE(control.digits[0].pending.empty());
}

TEST_F(ScoreControlTest, RollsWrapFromNineToZero) {
    LevelInstance.Score = 8;
    ScoreControl control(SixPlaces());
    LevelInstance.Score = 12;
    control.Update();
    Run(control, 400.0f);  // 500 ms of a roll of 4 (8 -> 2): two steps
    // Four steps share 900 ms, so each takes 225: by 500 ms the digit has gone from 8 through 9 to
    // 0, and the third step is due at 675.
    EXPECT_EQ(control.digits[0].ShownCharacter(), '0');
    EXPECT_EQ(control.digits[1].ShownCharacter(), '0');  // 0 -> 1 takes the whole 900 ms
    Run(control, 400.0f);
    EXPECT_EQ(Shown(control), "000012");
}

TEST_F(ScoreControlTest, EveryChangeQueuesAValueOnEveryPlace) {
    ScoreControl control(SixPlaces());
    LevelInstance.Score = 5;
    control.Update();
    LevelInstance.Score = 7;
    control.Update();
    for (const ScoreDigit& digit : control.digits) EXPECT_EQ(digit.pending.size(), 2u);
    // The two updates above spent 200 ms, so 700 more finish the first roll at 900; the second
    // roll starts only then.
    Run(control, 700.0f);
    EXPECT_EQ(Shown(control), "000005");
    // A place whose queued value equals its digit still waits its 900 ms.
    EXPECT_EQ(control.digits[1].pending.size(), 1u);
    Run(control, 900.0f);
    EXPECT_EQ(Shown(control), "000007");
    EXPECT_TRUE(control.digits[1].pending.empty());
}

TEST_F(ScoreControlTest, NewPlacesKeepTheRollsOfTheSameCount) {
    ScoreControl control(SixPlaces());
    LevelInstance.Score = 9;
    control.Update();
    std::vector<RectF> moved = SixPlaces();
    for (RectF& rect : moved) rect.y1 += 50.0f;
    // The number of places is unchanged, so only the rectangles are replaced and the queued roll
    // of 9 survives.
    control.SetRects(moved);
    EXPECT_EQ(control.digits[0].pending.size(), 1u);
    EXPECT_EQ(control.digits[0].rect.y1, 50.0f);
}

}  // namespace
