#pragma once
// Level scene: the rolling score counter of the heads-up display.

#include <deque>
#include <vector>

#include "engine/graphics/Geometry.h"
#include "engine/ui/GUIElement.h"

// One rolling digit of the score counter.
struct ScoreDigit {
    RectF rect;
    // Time spent on the current roll, ms.
    float stepTime = 0.0f;
    int digit = 0;
    // Digits still to roll to, in order.
    std::deque<int> pending;

    // The character shown now: rolling upwards through the digits towards the first pending one.
    char ShownCharacter() const;
    void Draw() const;
};

// The score counter: one odometer digit per rectangle, the first the ones digit.
class ScoreControl : public GUIElement {
public:
    explicit ScoreControl(const std::vector<RectF>& rects);

    void Update() override;
    void Draw() override;
    // Keeps the digits and their rolls; only the places change.
    void SetRects(const std::vector<RectF>& rects);

    int shownScore = 0;
    std::vector<ScoreDigit> digits;
};

// 900 ms per queued value of a digit.
constexpr float ScoreDigitRollMs = 900.0f;
