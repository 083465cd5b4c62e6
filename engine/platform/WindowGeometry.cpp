/*
 * Computes window placement, display mode and cursor size from plain numbers, with no shared
 * state.
 */
#include "engine/platform/WindowGeometry.h"

WindowedRect ComputeWindowedRect(int screenWidth, int screenHeight) {
    WindowedRect rect;
    if (screenWidth == 1280 && screenHeight == 1024) {
        rect.clientWidth = 1024;
        rect.clientHeight = 768;
    } else {
        rect.clientWidth = int(float(screenWidth) * 0.8f);
        rect.clientHeight = int(float(screenHeight) * 0.8f);
    }
    // Each client side is smaller than the screen's, so the difference is positive: 1920 x 1080
    // gives a client of 1536 x 864 at (192, 108).
    rect.left = int(unsigned(screenWidth - rect.clientWidth) / 2u);
    rect.top = int(unsigned(screenHeight - rect.clientHeight) / 2u);
    return rect;
}

size_t SelectBestDisplayMode(const std::vector<DisplayMode>& modes) {
    size_t best = 0;
    // Mode 0 is the starting best. An empty list also yields 0, so callers must check the size
    // before indexing.
    for (size_t i = 1; i < modes.size(); ++i) {
        const DisplayMode& m = modes[i];
        const DisplayMode& b = modes[best];
        bool better = m.bitsPerPixel > b.bitsPerPixel ||
                      (m.bitsPerPixel == b.bitsPerPixel && m.width > b.width) ||
                      (m.bitsPerPixel == b.bitsPerPixel && m.width == b.width && m.height > b.height);
        if (better) best = i;
    }
    return best;
}

int CursorSizeForTile(float tileSize) {
    // Limits are inclusive: tile size 64 gives 32, while 100 halves to 50 and gives 64.
    float half = tileSize * 0.5f;
    if (half <= 32.0f) return 32;
    if (half <= 48.0f) return 48;
    if (half <= 64.0f) return 64;
    if (half <= 96.0f) return 96;
    return 128;
}
