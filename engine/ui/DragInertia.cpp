#include "engine/ui/DragInertia.h"

#include <algorithm>
#include <cmath>

void DragInertia::Update(bool dragging, PointF pointer, float frameTimeMs) {
    if (pointer.x < 0.0f || pointer.y < 0.0f) return;
    if (dragging) {
        // The first dragging frame after a release has no valid last position to measure from.
        if (!released) velocity = (pointer.y - lastPointer.y) / frameTimeMs * scale;
        released = false;
    } else {
        if (std::fabs(velocity) > 0.0f) {
            velocity = std::copysign(std::max(std::fabs(velocity) - decay, 0.0f), velocity);
        }
        released = true;
    }
    lastPointer = pointer;
}
