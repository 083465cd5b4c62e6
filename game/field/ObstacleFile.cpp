/*
 * Turns description text into entries of the obstacle table. A file is read whole, split into
 * blocks, and each obstacle block is parsed by Read and then inserted. Sprite names are resolved
 * during Read through the lookup set beforehand, so changing the lookup later does not affect
 * descriptions already loaded.
 */
#include <algorithm>
#include <memory>

#include "engine/core/DescFile.h"
#include "engine/core/FileSystem.h"
#include "engine/core/Log.h"
#include "game/field/Obstacle.h"

namespace {

::Sprite* (*SpriteLookup)(const std::string& name) = nullptr;

::Sprite* FindObstacleSprite(const std::string& name) {
    return SpriteLookup ? SpriteLookup(name) : nullptr;
}

}  // namespace

void SetObstacleSpriteLookup(::Sprite* (*lookup)(const std::string& name)) {
    SpriteLookup = lookup;
}

void ObstacleDesc::Read(const DescFile& record) {
    record.GetString("Name", Name);
    record.GetString("Child", Child);
    record.GetString("DieFX", DieFX);
    record.GetInt("Type", Type);
    record.GetInt("MoveTime", MoveTime);
    // A move of no time would divide its progress by zero.
    MoveTime = std::max(1, MoveTime);
    std::string spriteName;
    if (record.GetString("Sprite", spriteName)) Sprite = FindObstacleSprite(spriteName);
    record.GetString("HitSound", HitSound);
    record.GetString("DieSound", DieSound);
    record.GetString("MoveSound", MoveSound);
    std::vector<std::string> names;
    std::vector<int> hitPoints;
    record.GetStringList("Sprites", names);
    record.GetIntList("SpritesHP", hitPoints);
    // Names and hit points pair up by position, and the longer list's surplus is ignored: three
    // names with two values give two pairs.
    size_t pairs = std::min(names.size(), hitPoints.size());
    // A pair is added even when its sprite is null, because the number of pairs sets an obstacle's
    // starting hit points, with or without a screen.
    for (size_t i = 0; i < pairs; ++i) AddSpritePair(FindObstacleSprite(names[i]), hitPoints[i]);
}

void AddObstacleDesc(const DescFile& record) {
    auto desc = std::make_unique<ObstacleDesc>();
    desc->Read(record);
    InsertObstacleDesc(std::move(desc));
}

void LoadObstacleDescsFromText(const std::string& text) {
    DescFile document(text);
    std::string tag;
    DescFile record;
    // Blocks with other tags are skipped. Entries add to the table without clearing it, so a
    // second load cannot replace a name.
    while (document.NextBlock(tag, record))
        if (tag == "<DescObstacle>") AddObstacleDesc(record);
}

bool LoadObstacleDescs(const std::string& fileName) {
    std::string text;
    // On failure the table stays as it was.
    if (!FileSystemInstance.ReadText(fileName, text, true)) {
        DebugLog("%s missing: no obstacles\n", fileName.c_str());
        return false;
    }
    LoadObstacleDescsFromText(text);
    return true;
}
