#pragma once
// Shared state of `datatool validate`: the data folder's files and the errors found, each with its file.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/DescFile.h"

struct ValidateContext {
    std::string DataDir;
    std::set<std::string> Files;                        // every file name of the data folder
    std::set<std::string> AtlasMembers;                 // texture names found in the atlas files
    std::set<std::string> Sprites;                      // sprite names of the sprite files
    std::map<std::string, std::string> SpriteTextures;  // sprite name -> texture name
    std::set<std::string> Emitters;                     // emitter names of the particle file
    std::vector<std::string> Errors;

    void Fail(const std::string& file, const std::string& reason) { Errors.push_back(file + ": " + reason); }
    bool Has(const std::string& name) const { return Files.count(name) > 0; }
    // A texture the game can find: an image file or an atlas member.
    bool HasTexture(const std::string& name) const { return Has(name) || AtlasMembers.count(name) > 0; }
    // The file's text, descrambled when asked; false (with an error) when the file is missing.
    bool Read(const std::string& name, bool scrambled, std::string& out);
    // Reads and parses a desc file; list files get their line breaks turned into blanks first.
    bool ReadDesc(const std::string& name, bool scrambled, DescFile& out, bool listFile = false);
    void Require(const std::string& owner, const std::string& name, const std::string& what);
    void RequireTexture(const std::string& owner, const std::string& name);
};

void ValidateDescFiles(ValidateContext& context);
void ValidateListFiles(ValidateContext& context);
void ValidateAtlasesAndSprites(ValidateContext& context);
void ValidateFonts(ValidateContext& context);
void ValidateImages(ValidateContext& context);
void ValidateSounds(ValidateContext& context);
void ValidateEffects(ValidateContext& context);
void ValidateObstacles(ValidateContext& context);
void ValidateGameplay(ValidateContext& context);
void ValidateLevels(ValidateContext& context);
// Every achievement that depends on content within reach, every door of the map a level (ValidateReach.cpp).
void ValidateAchievementReach(ValidateContext& context);
void ValidateStrings(ValidateContext& context);
void ValidateLayouts(ValidateContext& context);
void ValidateNames(ValidateContext& context);
// The scene layouts and texts, map files, "ar.desc", "comics.desc" and "autotests.desc"
// (ValidateScenes.cpp).
void ValidateSceneLayouts(ValidateContext& context);
void ValidateMapFiles(ValidateContext& context);
void ValidateRewards(ValidateContext& context);
void ValidateComics(ValidateContext& context);
void ValidateAutoTests(ValidateContext& context);
void ValidateSceneTexts(ValidateContext& context);
void ValidateCredits(ValidateContext& context);
// The dialogs' own controls on their panels and their buttons apart, in layout units (ValidatePlacement.cpp).
void ValidateDialogPlacement(ValidateContext& context);
// A scene layout file of the data folder, stored scrambled.
bool IsLayoutFile(const std::string& name);
