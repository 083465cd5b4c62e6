/*
 * Turns a list of points into cubic segments that share their end points, and finds the position
 * on them for a given time. SetPath stores the points and derives the control points; Evaluate
 * maps the time to 0..1, eases it, picks a segment and weighs its four control points. Evaluate
 * reads both lists, so code that changes pathPoints directly must call BuildControlPoints
 * afterwards.
 */
#include "engine/fx/BezierSpline.h"

#include <algorithm>

namespace {

constexpr float MaxEasedParameter = 0.9999f;

PointF Mid(const PointF& a, const PointF& b) {
    return PointF((a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f);
}

PointF Blend(const PointF& a, const PointF& b, float f) {
    return PointF(a.x * (1.0f - f) + b.x * f, a.y * (1.0f - f) + b.y * f);
}

PointF Cubic(const PointF* q, float s) {
    float r = 1.0f - s;
    float w0 = r * r * r;
    float w1 = 3.0f * s * r * r;
    float w2 = 3.0f * s * s * r;
    float w3 = s * s * s;
    return PointF(q[0].x * w0 + q[1].x * w1 + q[2].x * w2 + q[3].x * w3,
                  q[0].y * w0 + q[1].y * w1 + q[2].y * w2 + q[3].y * w3);
}

// Segments share their end points: after the first four, each segment adds three.
void BuildLongPath(const std::vector<PointF>& p, std::vector<PointF>& out) {
    size_t n = p.size();
    // The joint is the midpoint of two neighbouring points, which become the control points on
    // either side of it; all three lie on one line, so the direction doesn't jump there. The
    // caller guarantees at least five points.
    out = {p[0], p[1], p[2], Mid(p[2], p[3])};
    size_t a = 3;
    while (n - a >= 4) {
        out.push_back(p[a]);
        out.push_back(p[a + 1]);
        out.push_back(Mid(p[a + 1], p[a + 2]));
        a += 2;
    }
    // The loop leaves two or three points. Five points in all give p0 p1 p2 and a midpoint, then
    // p3 p3 p4: seven control points, two segments.
    if (n - a == 3) {
        out.push_back(p[a]);
        out.push_back(p[a + 1]);
        out.push_back(p[a + 2]);
    } else if (n - a == 2) {
        out.push_back(p[a]);
        out.push_back(p[a]);
        out.push_back(p[a + 1]);
    }
}

}  // namespace

float ApplyEasing(int easing, float u) {
    float f = u;
    switch (easing) {
        case EaseIn:
            f = u * u;
            break;
        case EaseOut:
            f = 2.0f * u / (u + 1.0f);
            break;
        case EaseInOut:
            // The halves meet at u = 0.5, where both formulas give 0.5.
            f = u < 0.5f ? 2.0f * u * u : 1.5f - 1.0f / (2.0f * u);
            break;
        default:
            break;
    }
    return std::min(f, MaxEasedParameter);
}

void BezierSpline::SetPath(const std::vector<PointF>& points) {
    pathPoints = points;
    BuildControlPoints();
}

void BezierSpline::BuildControlPoints() {
    const std::vector<PointF>& p = pathPoints;
    controlPoints.clear();
    switch (p.size()) {
        case 0:
        case 1:
            return;
        case 2:
            controlPoints = {p[0], p[1]};
            return;
        case 3:
            controlPoints = {p[0], p[1], p[1], p[2]};
            return;
        case 4:
            controlPoints = p;
            return;
        default:
            BuildLongPath(p, controlPoints);
    }
}

PointF BezierSpline::Evaluate(float t) const {
    float range = t1 - t0;
    // An empty time range counts as its end, which also avoids dividing by zero.
    float u = range != 0.0f ? (t - t0) / range : 1.0f;
    u = std::clamp(u, 0.0f, 1.0f);
    float f = ApplyEasing(easing, u);
    if (pathPoints.empty()) return PointF();
    if (pathPoints.size() == 1) return pathPoints[0];
    if (pathPoints.size() == 2) return Blend(pathPoints[0], pathPoints[1], f);
    int k = static_cast<int>(controlPoints.size() / 3);
    if (k == 0) return pathPoints[0];
    // With two segments and f = 0.75 the product is 1.5: segment 1, offset 0.5, control points 3
    // to 6.
    int segment = std::min(k - 1, static_cast<int>(k * f));
    // The offset into the segment from the same product as the index, so the two always agree.
    float s = std::clamp(k * f - static_cast<float>(segment), 0.0f, 1.0f);
    return Cubic(&controlPoints[static_cast<size_t>(segment) * 3], s);
}
