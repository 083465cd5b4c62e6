#pragma once

class Window;

// Runs every message one waiting event stands for; false when no event was waiting.
bool PumpOneEvent();
// One pass of the loop: an event when one waits; else, while active, a frame (update, render,
// swap); while inactive, a sleep until the next event, since nothing is updated or drawn then.
void RunLoopPass(Window& window, unsigned long& frames);
