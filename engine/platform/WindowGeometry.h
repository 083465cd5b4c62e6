#pragma once
// Engine platform: the window's size rules (windowed size, display mode, cursor size), apart from SDL so
// that tests can check them.

#include <cstddef>
#include <vector>

struct WindowedRect {
    int left = 0;
    int top = 0;
    int clientWidth = 0;
    int clientHeight = 0;
};

// 1024 x 768 on a screen of exactly 1280 x 1024, else 0.8 of each side; centred on the screen.
WindowedRect ComputeWindowedRect(int screenWidth, int screenHeight);

struct DisplayMode {
    int bitsPerPixel = 0;
    int width = 0;
    int height = 0;
};

// The mode with the most bits per pixel, then the greatest width, then the greatest height;
// the first of equal modes wins. 0 for an empty list.
size_t SelectBestDisplayMode(const std::vector<DisplayMode>& modes);

// The custom cursor's size bucket for a tile size: 32, 48, 64, 96 or 128 pixels.
int CursorSizeForTile(float tileSize);
