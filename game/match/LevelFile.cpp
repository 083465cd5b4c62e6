// Reading ".lvl" files; waits for the desc reader.
#include "game/match/Level.h"

bool LoadLevel(const std::string& fileName) {
    LevelInstance.ResetPlayState();
    LevelInstance.Session.LevelName = fileName;
    LevelInstance.Session.Boosters.clear();
    return false;
}

bool Level::ReadModeFromFile(const std::string&) {
    return false;
}

void Level::ReadKeys(const DescFile&) {}
