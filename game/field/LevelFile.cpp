#include <string>

#include "engine/core/DescFile.h"
#include "engine/core/FileSystem.h"
#include "engine/core/Log.h"
#include "game/field/GameplayParams.h"
#include "game/field/Level.h"

namespace {

constexpr size_t MaxColours = 9;

const char* const LevelTag = "<Level>";

// The first block when it is a level record.
bool FirstLevelRecord(const std::string& text, DescFile& record) {
    DescFile document(text);
    std::string tag;
    return document.NextBlock(tag, record) && tag == LevelTag;
}

void ReadBool(const DescFile& record, const char* key, bool& out) {
    std::string value;
    if (record.GetString(key, value)) ParseBool(value, out);
}

std::vector<std::string> SplitFieldRows(const std::string& text) {
    char separator = text.find('\n') != std::string::npos ? '\n' : '\r';
    std::vector<std::string> rows;
    size_t start = 0;
    while (true) {
        size_t end = text.find(separator, start);
        std::string row = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        for (char& c : row)
            if (c == '\n' || c == '\r') c = ' ';
        rows.push_back(row);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return rows;
}

// Keys prefix1, prefix2, ... up to the first one missing or empty.
std::vector<std::vector<int>> ReadNumberedLists(const DescFile& record, const std::string& prefix) {
    std::vector<std::vector<int>> lists;
    for (int number = 1;; ++number) {
        std::vector<int> list;
        if (!record.GetIntList(prefix + std::to_string(number), list) || list.empty()) break;
        lists.push_back(list);
    }
    return lists;
}

void ReadGameplayIndex(const DescFile& record, const char* key, IntListParam& param) {
    int index;
    if (record.GetInt(key, index)) param.index = index;
}

}  // namespace

void Level::ReadKeys(const DescFile& record) {
    ClearDesc();
    record.GetString("SetName", SetName);
    record.GetStringList("Subset", Subset);
    record.GetIntList("Random", RandomWeights);
    // Chip kinds are the colour digits 1 to 9; further colours have no kind to draw them.
    if (Subset.size() > MaxColours) {
        DebugLog("level: \"Subset\" lists %zu colours; the first %zu are used\n", Subset.size(), MaxColours);
        Subset.resize(MaxColours);
    }
    if (RandomWeights.size() > MaxColours) RandomWeights.resize(MaxColours);
    record.GetIntList("ChipsToCut", ChipsToCut);
    record.GetIntList("BonusesToCut", BonusesToCut);
    ReadBool(record, "SeparateLightningBonusesToCut", SeparateLightningBonusesToCut);
    ReadBool(record, "SeparateFireballBonusesToCut", SeparateFireballBonusesToCut);
    record.GetInt("CompleteScore", CompleteScore);
    record.GetInt("SilverScore", SilverScore);
    record.GetInt("GoldScore", GoldScore);
    record.GetInt("Mode", Mode);
    record.GetFloat("FullTime", FullTime);
    record.GetInt("FullMoves", FullMoves);
    std::string field;
    FieldRows.clear();
    if (record.GetString("Field", field)) FieldRows = SplitFieldRows(field);
    TutorialChains = ReadNumberedLists(record, "Tutorial");
    TutorialHighlights = ReadNumberedLists(record, "TutorialAnimation");
    GameplayParams::ResetIndices();
    ReadGameplayIndex(record, "ScorePerWildcardIdx", Gameplay.ScorePerWildcard);
    ReadGameplayIndex(record, "LightningBonusIdx", Gameplay.LightningBonus);
    ReadGameplayIndex(record, "BombBonusIdx", Gameplay.BombBonus);
    for (bool& flag : InGameActionFlags) flag = false;
    std::vector<int> actions;
    record.GetIntList("InGameActions", actions);
    for (int action : actions)
        if (action >= 0 && action < InGameAction::Count && action != InGameAction::CHANGE_GRAVITY)
            InGameActionFlags[action] = true;
    record.GetIntList("InGameActionTutorial", InGameActionTutorial);
    InGameActionTutorialIdx = -1;
    record.GetInt("InGameActionTutorialIdx", InGameActionTutorialIdx);
    InGameActionTutorialArrow.clear();
    record.GetIntList("InGameActionTutorialArrow", InGameActionTutorialArrow);
    // Directions beyond the four fall down rather than freeze the field.
    int gravity = 0;
    if (record.GetInt("Gravity", gravity) && gravity >= 0 && gravity <= 3) Gravity = gravity;
}

bool LoadLevelFromText(const std::string& fileName, const std::string& text) {
    DescFile record;
    if (!ReadLevelRecord(text, record)) {
        Level& level = LevelInstance;
        level.ResetPlayState();
        level.Session.LevelName = fileName;
        level.Session.Boosters.clear();
        DebugLog("level %s: no <Level> record\n", fileName.c_str());
        return false;
    }
    LoadLevelFromRecord(fileName, record);
    return true;
}

bool ReadLevelRecord(const std::string& text, DescFile& record) {
    return FirstLevelRecord(text, record);
}

void LoadLevelFromRecord(const std::string& fileName, const DescFile& record) {
    Level& level = LevelInstance;
    level.ResetPlayState();
    level.Session.LevelName = fileName;
    level.Session.Boosters.clear();
    level.ReadKeys(record);
}

bool LoadLevel(const std::string& fileName) {
    std::string text;
    FileSystemInstance.ReadText(fileName, text, true);
    return LoadLevelFromText(fileName, text);
}

bool Level::ReadModeFromFile(const std::string& fileName) {
    std::string text;
    DescFile record;
    if (!FileSystemInstance.ReadText(fileName, text, true) || !FirstLevelRecord(text, record)) return false;
    record.GetInt("Mode", Mode);
    record.GetFloat("FullTime", FullTime);
    record.GetInt("FullMoves", FullMoves);
    return true;
}
