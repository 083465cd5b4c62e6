#pragma once
// Bitmap fonts in the BMFont text format, rasterised from a TrueType font with FreeType.

#include <string>
#include <vector>

struct FontRequest {
    std::string Name;      // file name of the font description, "font0.fnt"
    std::string FontFile;  // path of the TrueType file
    int PixelSize = 32;
    int Outline = 0;  // dark outline width in pixels, 0 for none
    int PageSize = 512;
};

// Writes Name and its page images ("font0_0.png", ...) into the folder. Returns false with a reason.
bool MakeBitmapFont(const FontRequest& request, const std::string& folder, std::vector<std::string>& written,
                    std::string& error);
