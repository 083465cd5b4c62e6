#pragma once
// Engine platform: the message loop, its event pump and its frame pacing.

class Window;

// Frames from now on keep the display's pace: vertical sync where the swap waits for it, else
// a sleep until the next refresh is due. CORBALUNE_NO_FRAME_PACING switches both off, for
// measurements; CORBALUNE_LOG_FRAMES writes the time between swaps once a second.
void ConfigureFramePacing(Window& window, bool swapIntervalAccepted);
// Back to frames as fast as the loop runs (the state before ConfigureFramePacing).
void StopFramePacing();

// Runs every message one waiting event stands for; false when no event was waiting.
bool PumpOneEvent();
// One pass of the loop: an event when one waits; else, while active, a frame (update, render,
// swap, then the rest until the next frame is due); while inactive, a sleep until the next
// event, since nothing is updated or drawn then.
void RunLoopPass(Window& window, unsigned long& frames);
