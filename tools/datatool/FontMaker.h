#pragma once
// Bitmap fonts in the BMFont text format, rasterised from a TrueType font with FreeType.

#include <string>
#include <vector>

struct ContentImage;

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

// Draws one line of ASCII text centred at centreX with its baseline at baselineY, white with the dark
// outline of the fonts, blended over the image (the game's name on the title logo).
bool DrawTextLine(const std::string& fontFile, int pixelSize, int outline, const std::string& text,
                  int centreX, int baselineY, ContentImage& target, std::string& error);
