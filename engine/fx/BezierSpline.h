#pragma once
// Engine effects: the eased curved paths that flying effects follow.

#include <vector>

#include "engine/graphics/Geometry.h"

// Easing types of BezierSpline::easing; any other value moves evenly.
enum SplineEasing { EaseLinear = 0, EaseIn = 1, EaseOut = 2, EaseInOut = 3 };

// A path through points, drawn as chained cubic segments (or a line for two points).
class BezierSpline {
public:
    // Sets the path and builds its control points.
    void SetPath(const std::vector<PointF>& points);
    void BuildControlPoints();
    // The position at t of t0..t1 after easing.
    PointF Evaluate(float t) const;

    std::vector<PointF> pathPoints;
    std::vector<PointF> controlPoints;
    int easing = EaseLinear;
    float t0 = 0.0f;
    float t1 = 1.0f;
};

// The eased parameter for u in 0..1, at most 0.9999.
float ApplyEasing(int easing, float u);
