#pragma once
// Engine platform: one frame of the game, logic then drawing, and the frame clock every animation reads.
// Calls into the game go through the GameHooks table.

#include <cstdint>

// Milliseconds since the previous frame, 1 to 66; every animation, effect and timer reads it.
extern float FrameTimeMs;

// Milliseconds since the first call, from the replaceable wall clock; wraps after 2^32 ms.
uint32_t ClockMs();
// Tests only: forget the clock's start and the previous frame.
void ResetFrameClock();

// One frame of logic: frame time, main-thread queue, pending switch, the scene, then every
// per-frame service in a fixed order. Only the frame time without a current scene.
void UpdateFrame();
// One frame of drawing, in layer order; nothing without a current scene.
void RenderFrame();

// Freed heap pages go back to the system: after each scene switch, and where a scene frees
// pictures of its own midway.
void ReturnFreedHeapPages();

// Loading step 0 and the first scene, when no scene is current yet.
void StartGame();
// After the loop: every engine resource and service thread released, before static destruction.
void ShutdownGame();
