#pragma once
// Engine platform: what the windowing system itself says about a window, where SDL's own record can be
// wrong (SDL takes a fullscreen request as granted, whether or not a window manager carried it out).

struct SDL_Window;

// The size of the drawing surface as it is on the screen; false when it cannot be read.
bool MeasureDrawableSize(SDL_Window* window, int& width, int& height);
// False only where it is known that no window manager runs, so no fullscreen request is answered.
bool WindowManagerRunning(SDL_Window* window);
// A double-buffered 8-bit RGB visual with the smallest depth buffer of at least 16 bits, chosen on
// SDL's own connection through a throwaway window; 0 where there is none to choose (not X11, no GLX).
unsigned long SmallDepthGLVisual();
