#pragma once
// The steps of `datatool pack`: each reads its part of the content folder and writes into the data folder.

#include <string>
#include <vector>

#include "engine/core/DescFile.h"

// A sprite record of a generated sprite file: the texture and its frame grid.
struct PackedSprite {
    std::string Name, Texture, Color;
    int Cols = 1, Rows = 1, Time = 500;
};

struct PackContext {
    std::string ContentDir;
    std::string DataDir;
    std::vector<std::string> Errors;       // "file: reason"
    std::vector<std::string> SpriteFiles;  // generated sprite files, for "sprites.preload"
    std::vector<std::string> AtlasFiles;   // generated atlas files, for "textures.atlases"
    std::vector<PackedSprite> Sprites;     // every sprite record written so far, in order

    void Fail(const std::string& file, const std::string& reason) { Errors.push_back(file + ": " + reason); }
};

bool ReadContentFile(const std::string& path, std::string& out);
// Reads a content manifest as plain desc text; false (with an error) when it is missing.
bool ReadManifest(PackContext& context, const std::string& relativePath, DescFile& out);
// Writes a data file, scrambled when the game reads it scrambled.
void WriteDataText(PackContext& context, const std::string& name, std::string text, bool scrambled);
// "${key}" placeholders of an SVG template replaced by the "key=value key=value" pairs.
std::string ApplySvgVars(std::string svg, const std::string& vars);
// A desc value as a string, or the fallback.
std::string DescString(const DescFile& desc, const std::string& key, const std::string& fallback = "");
int DescInt(const DescFile& desc, const std::string& key, int fallback);
float DescFloat(const DescFile& desc, const std::string& key, float fallback);

void PackDataFiles(PackContext& context);
void PackStringTables(PackContext& context);
void PackFonts(PackContext& context);
void PackImages(PackContext& context);
void PackAtlases(PackContext& context);
void PackSounds(PackContext& context);
void PackGeneratedLists(PackContext& context);
