/*
 * Feeds screen sizes to ChooseTileSize and reads back the globals it sets, TileSize and
 * AssetScale, which decide what the suffix functions return. Those globals persist between calls,
 * so each test sets them before it checks. The last test installs a callback that limits the room
 * for the field, which can push the choice to a smaller tile.
 */
#include "engine/core/TileSize.h"

#include <gtest/gtest.h>

namespace {

struct TileCase {
    float width;
    float height;
    float tileSize;
    float assetScale;
    // Holds the whole part of the tile size, so 65.5 gives _65; size 48 has an empty suffix.
    const char* suffix;
};

// Both sides of every band edge, the exact sizes, and the same screens turned to portrait.
const TileCase kCases[] = {
    {2560, 1440, 156, 16, "_156"}, {2560, 1439, 131, 16, "_131"}, {1920, 1080, 131, 16, "_131"},
    {1920, 1079, 98, 8, "_98"},    {1280, 1024, 88, 8, "_88"},    {1600, 1025, 98, 8, "_98"},
    {1600, 1023, 98, 8, "_98"},    {1600, 900, 98, 8, "_98"},     {1600, 899, 88, 8, "_88"},
    {1366, 768, 88, 8, "_88"},     {1024, 768, 78, 8, "_78"},     {1280, 750, 78, 8, "_78"},
    {1280, 720, 88, 8, "_88"},     {1280, 719, 68, 8, "_68"},     {1024, 640, 78, 8, "_78"},
    {800, 600, 58, 8, "_58"},      {1024, 600, 68, 8, "_68"},     {960, 599, 65.5f, 8, "_65"},
    {960, 540, 65.5f, 8, "_65"},   {960, 539, 58, 8, "_58"},      {640, 480, 48, 8, ""},
    {720, 480, 58, 8, "_58"},      {640, 479, 44, 4, "_44"},      {640, 360, 44, 4, "_44"},
    {640, 359, 39, 4, "_39"},      {480, 320, 39, 4, "_39"},      {768, 1024, 78, 8, "_78"},
    {1080, 1920, 131, 16, "_131"}, {1024, 1280, 88, 8, "_88"},    {600, 800, 58, 8, "_58"},
    {480, 640, 48, 8, ""},         {320, 480, 39, 4, "_39"},      {1024.9f, 768.9f, 78, 8, "_78"},
};

TEST(TileSize, ChooseTileSizeAtEveryBandEdge) {
    for (const TileCase& c : kCases) {
        ChooseTileSize(c.width, c.height);
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        EXPECT_FLOAT_EQ(TileSize, c.tileSize);
        EXPECT_FLOAT_EQ(AssetScale, c.assetScale);
        EXPECT_EQ(GetTileSizeSuffix(), c.suffix);
    }
}

TEST(TileSize, LargeAndScaleSuffixes) {
    ChooseTileSize(1920, 1080);
    EXPECT_EQ(GetLargeTileSuffix(), "_156");
    EXPECT_EQ(GetAssetScaleSuffix(), "_16");
    ChooseTileSize(2560, 1600);
    EXPECT_EQ(GetLargeTileSuffix(), "_156");
    ChooseTileSize(1600, 900);
    EXPECT_EQ(GetLargeTileSuffix(), "");
    EXPECT_EQ(GetAssetScaleSuffix(), "_8");
    ChooseTileSize(480, 320);
    EXPECT_EQ(GetAssetScaleSuffix(), "_4");
    // Written directly to reach values that no screen in the table yields, which pins the limit
    // for the large suffix at 117.
    TileSize = 117;
    EXPECT_EQ(GetLargeTileSuffix(), "_156");
    TileSize = 116.9f;
    EXPECT_EQ(GetLargeTileSuffix(), "");
    TileSize = 50;
    EXPECT_EQ(GetTileSizeSuffix(), "");
    AssetScale = 5;
    EXPECT_EQ(GetAssetScaleSuffix(), "");
}

float Room = 0.0f;

float GivenRoom(float, float) {
    return Room;
}

struct RoomCase {
    float width;
    float height;
    float room;
    float tileSize;
    float assetScale;
};

// The table's size while its field (eight cells and the border) fits the room, else the largest
// smaller size that fits, with that size's border; the smallest when none does.
const RoomCase kRoomCases[] = {
    {819, 1024, 0, 88, 8},  {819, 1024, 720, 88, 8},  {819, 1024, 719, 78, 8},     {819, 1024, 640, 78, 8},
    {614, 819, 531, 58, 8}, {819, 614, 522, 58, 8},   {1920, 1080, 1080, 131, 16}, {1920, 1080, 1000, 98, 8},
    {480, 640, 300, 39, 4}, {1024, 768, 5000, 78, 8},
};

TEST(TileSize, FieldKeepsToTheRoomThePanelsLeave) {
    SetFieldRoomSource(GivenRoom);
    for (const RoomCase& c : kRoomCases) {
        // Eight 88 cells take 704 and the border 16, so 720 fits and 719 drops to 78, which needs
        // 624 + 16 = 640. Room 0 sets no limit, 5000 does not enlarge the tile, and 300 gets the
        // smallest size, 39, although its cells alone need 312.
        Room = c.room;
        ChooseTileSize(c.width, c.height);
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << ", room " << c.room);
        EXPECT_FLOAT_EQ(TileSize, c.tileSize);
        EXPECT_FLOAT_EQ(AssetScale, c.assetScale);
    }
    // Takes the callback out again, since it would otherwise stay in force for later
    // ChooseTileSize calls.
    SetFieldRoomSource(nullptr);
    ChooseTileSize(819, 1024);
    EXPECT_FLOAT_EQ(TileSize, 88);
}

}  // namespace
