#pragma once
// Engine platform: the reader of the Windows cursor file that becomes the game's SDL colour cursor.

#include <cstddef>
#include <cstdint>
#include <vector>

// A cursor picture as SDL takes it: RGBA bytes, rows top down, and the hot spot.
struct CursorPicture {
    int width = 0;
    int height = 0;
    int hotX = 0;
    int hotY = 0;
    std::vector<uint8_t> rgba;
};

// Reads a Windows cursor file (bitmap entries of 1, 4, 8, 24 or 32 bits with their masks) and
// scales the entry nearest to size x size to exactly that size. False for anything malformed.
bool ReadCursorFile(const uint8_t* bytes, size_t count, int size, CursorPicture& out);
