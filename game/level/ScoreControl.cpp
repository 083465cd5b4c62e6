/*
 * Shows the level's score as digits that roll upwards to each new value. Update compares
 * LevelInstance.Score with shownScore and queues one target per digit for each change;
 * ShownCharacter derives the character in between from stepTime. Each change adds an entry to
 * every digit, so the queues stay equally long and the places finish together.
 */
#include "game/level/ScoreControl.h"

#include <string>

#include "engine/graphics/Font.h"
#include "engine/platform/Frame.h"
#include "game/field/Level.h"

char ScoreDigit::ShownCharacter() const {
    if (pending.empty() || pending.front() == digit) return static_cast<char>('0' + digit);
    int next = pending.front();
    int delta = next > digit ? next - digit : next + 10 - digit;
    // From 8 to 1 delta is 3: at 450 ms 1350 / 900 adds 1 and shows 9, at 600 ms it adds 2 and
    // shows 0. The target itself appears once Update has taken it over.
    int rolled = (digit + static_cast<int>(delta * stepTime) / static_cast<int>(ScoreDigitRollMs)) % 10;
    return static_cast<char>('0' + rolled);
}

void ScoreDigit::Draw() const {
    SetCurrentFont(0);
    Font* font = GetCurrentFont();
    if (!font) return;
    font->colour = WhiteColor;
    float width = 0.0f;
    float height = 0.0f;
    font->Measure(1.0f, u"0", width, height);
    if (width <= 0.0f) return;
    // Measured on "0" whatever the digit, so the size does not jump during a roll.
    float scale = rect.GetWidth() / width;
    std::u16string text(1, static_cast<char16_t>(ShownCharacter()));
    font->Draw(scale, text, rect.GetCenter(), true, true, false);
}

namespace {

void SettleDigits(std::vector<ScoreDigit>& digits, const std::vector<RectF>& rects, int score) {
    digits.clear();
    for (const RectF& rect : rects) {
        ScoreDigit digit;
        digit.rect = rect;
        // Ones first: 1234 on three places gives 4, 3, 2, and the thousands are dropped.
        digit.digit = score % 10;
        score /= 10;
        digits.push_back(digit);
    }
}

}  // namespace

ScoreControl::ScoreControl(const std::vector<RectF>& rects) {
    // Starting from the current score keeps the first Update from rolling up to it.
    shownScore = LevelInstance.Score;
    SettleDigits(digits, rects, shownScore);
}

void ScoreControl::SetRects(const std::vector<RectF>& rects) {
    // A layout with another number of places starts the counter afresh on the new places.
    if (rects.size() != digits.size()) {
        SettleDigits(digits, rects, shownScore);
        return;
    }
    for (size_t k = 0; k < rects.size(); ++k) digits[k].rect = rects[k];
}

void ScoreControl::Update() {
    int score = LevelInstance.Score;
    if (score != shownScore) {
        int a = score;
        for (ScoreDigit& digit : digits) {
            digit.pending.push_back(a % 10);
            a /= 10;
        }
        shownScore = score;
    }
    for (ScoreDigit& digit : digits) {
        // A target equal to the current digit still waits out its 900 ms, which keeps the places
        // in step.
        if (digit.pending.empty()) continue;
        digit.stepTime += FrameTimeMs;
        if (digit.stepTime >= ScoreDigitRollMs) {
            digit.stepTime = 0.0f;
            digit.digit = digit.pending.front();
            digit.pending.pop_front();
        }
    }
}

void ScoreControl::Draw() {
    for (const ScoreDigit& digit : digits) digit.Draw();
}
