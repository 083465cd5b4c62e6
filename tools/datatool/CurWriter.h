#pragma once
// Windows cursor files (.cur): several sizes of one picture, 32-bit DIBs with a hot spot each.

#include <cstdint>
#include <vector>

#include "tools/datatool/ContentImage.h"

struct CursorImage {
    ContentImage Image;  // square, at most 256 pixels
    int HotX = 0;
    int HotY = 0;
};

std::vector<uint8_t> WriteCursorFile(const std::vector<CursorImage>& images);
