#pragma once
// Shelf packing of atlas members: tallest first, one pixel of air between members.

#include <string>
#include <vector>

struct AtlasSlot {
    std::string Name;
    int Width = 0, Height = 0;
    int X = 0, Y = 0;  // set by PackAtlasSlots
};

// Places every slot; returns the atlas size (width a power of two, height as needed).
void PackAtlasSlots(std::vector<AtlasSlot>& slots, int& atlasWidth, int& atlasHeight);
