/*
 * Picks the pixel size of a field cell and the matching border scale from the two sides of the
 * screen, then turns both into suffixes that select art. ChooseTileSize takes a first choice from
 * the bands, shrinks it while the field needs more room than the game reports, and writes the two
 * globals. The suffix getters read those globals, so they answer for the latest choice.
 */
#include "engine/core/TileSize.h"

#include <algorithm>

float TileSize = 78.0f;
float AssetScale = 8.0f;

namespace {

struct TileChoice {
    float tileSize;
    float assetScale;
};

// Bands of the shorter side; a few exact sizes get the cell that suits their common longer side.
TileChoice ChooseForSides(int shorter, int longer) {
    // The first match wins, so exact sizes stand before the bands that would swallow them: 750 has
    // to be caught before the 720 test, or it would get 88 instead of 78.
    if (shorter >= 1440) return {156.0f, 16.0f};
    if (shorter >= 1080) return {131.0f, 16.0f};
    if (shorter == 1024) return {88.0f, 8.0f};
    if (shorter >= 900) return {98.0f, 8.0f};
    if (shorter == 768) return {longer == 1024 ? 78.0f : 88.0f, 8.0f};
    if (shorter == 640 || shorter == 750) return {78.0f, 8.0f};
    if (shorter >= 720) return {88.0f, 8.0f};
    if (shorter >= 600) return {longer == 800 ? 58.0f : 68.0f, 8.0f};
    if (shorter >= 540) return {65.5f, 8.0f};
    if (shorter >= 480) return {longer == 640 ? 48.0f : 58.0f, 8.0f};
    if (shorter >= 360) return {44.0f, 4.0f};
    return {39.0f, 4.0f};
}

// Every size the table gives, largest first, with its border family.
constexpr TileChoice Sizes[] = {{156.0f, 16.0f}, {131.0f, 16.0f}, {98.0f, 8.0f}, {88.0f, 8.0f},
                                {78.0f, 8.0f},   {68.0f, 8.0f},   {65.5f, 8.0f}, {58.0f, 8.0f},
                                {48.0f, 8.0f},   {44.0f, 4.0f},   {39.0f, 4.0f}};

// Eight cells and the border on both sides.
float FieldSide(const TileChoice& choice) {
    // A cell of 131 with a border of 16 gives 8 * 131 + 2 * 16 = 1080, the lower end of its band.
    return 8.0f * choice.tileSize + 2.0f * choice.assetScale;
}

FieldRoomSource roomSource = nullptr;

}  // namespace

void SetFieldRoomSource(FieldRoomSource source) {
    roomSource = source;
}

void ChooseTileSize(float screenWidth, float screenHeight) {
    int width = static_cast<int>(screenWidth);
    int height = static_cast<int>(screenHeight);
    TileChoice choice = ChooseForSides(std::min(width, height), std::max(width, height));
    // The table fits the field to the shorter side; panels beside it may leave less.
    float room = roomSource ? roomSource(float(width), float(height)) : 0.0f;
    if (room > 0.0f) {
        // Relies on Sizes running from largest to smallest. From 131 (side 1080) with room for
        // 1000, the loop passes over 156 and 131, takes 98 (side 800) and stops on the next pass.
        // If nothing fits, 39 remains.
        for (const TileChoice& smaller : Sizes) {
            if (FieldSide(choice) <= room) break;
            if (smaller.tileSize < choice.tileSize) choice = smaller;
        }
    }
    TileSize = choice.tileSize;
    AssetScale = choice.assetScale;
}

std::string GetTileSizeSuffix() {
    static const struct {
        float tileSize;
        const char* suffix;
    } kSuffixes[] = {{156.0f, "_156"}, {131.0f, "_131"}, {98.0f, "_98"}, {88.0f, "_88"}, {78.0f, "_78"},
                     {68.0f, "_68"},   {65.5f, "_65"},   {58.0f, "_58"}, {44.0f, "_44"}, {39.0f, "_39"}};
    for (const auto& entry : kSuffixes) {
        // Exact comparison works because ChooseTileSize stores these same literals; 48 has no
        // entry and gives the empty string.
        if (TileSize == entry.tileSize) return entry.suffix;
    }
    return std::string();
}

std::string GetLargeTileSuffix() {
    return TileSize >= 117.0f ? "_156" : std::string();
}

std::string GetAssetScaleSuffix() {
    if (AssetScale == 4.0f) return "_4";
    if (AssetScale == 8.0f) return "_8";
    if (AssetScale == 16.0f) return "_16";
    return std::string();
}
