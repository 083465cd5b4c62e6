#pragma once
// Engine UI: drag-and-fling scrolling, for the map and the scrolling lists of the game.

#include "engine/graphics/Geometry.h"

// Drag scrolling with a fling that decays by a fixed amount per frame once the pointer lets go.
struct DragInertia {
    float scale = 0.0f;
    float decay = 0.0f;
    PointF lastPointer;
    float velocity = 0.0f;
    bool released = false;

    // A pointer with a negative coordinate (the wheel's off-screen press) changes nothing.
    void Update(bool dragging, PointF pointer, float frameTimeMs);
};
