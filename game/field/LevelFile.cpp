/*
 * Turns the text of a level file into the state of the shared LevelInstance, in two stages.
 * LevelKeys::Read parses a record into plain values plus bits telling which keys were there, and
 * Level::ApplyKeys clears the level's description and copies those values in. Every load, from a
 * file, a text, a record or ready keys, first resets the play state, the session's level name and
 * its boosters. Reading only the mode and limits bypasses all this and writes three fields of the
 * level it is called on.
 */
#include <algorithm>
#include <iterator>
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
    // The tag is compared only after NextBlock has been handed the record, so on false its
    // contents are not to be used. A level record further down the text is not looked for.
    return document.NextBlock(tag, record) && tag == LevelTag;
}

// Without the key, out keeps the value it came with, so the caller's default stands.
void ReadBool(const DescFile& record, const char* key, bool& out) {
    std::string value;
    if (record.GetString(key, value)) ParseBool(value, out);
}

std::vector<std::string> SplitFieldRows(const std::string& text) {
    // One separator serves the whole text: "ab\r\ncd" splits at '\n' into "ab " and "cd", the
    // stray '\r' turned into a space below. An empty text gives one empty row, and a separator at
    // the end adds an empty last row.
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
    // A gap in the numbers hides what follows: with Tutorial1 and Tutorial3 present, only the
    // first is read.
    for (int number = 1;; ++number) {
        std::vector<int> list;
        if (!record.GetIntList(prefix + std::to_string(number), list) || list.empty()) break;
        lists.push_back(list);
    }
    return lists;
}

}  // namespace

void LevelKeys::Read(const DescFile& record) {
    // Starting from defaults lets one LevelKeys be read again without values of the earlier
    // record. The three index fields are not reset; ApplyKeys looks at them only when their bits
    // are set.
    values = LevelDesc();
    present = 0;
    LevelDesc& v = values;
    // A bit is kept where ApplyKeys must tell a missing key from a default value. Keys read
    // without one are copied in any case, so a missing one gives the level the LevelDesc default.
    if (record.GetString("SetName", v.SetName)) present |= HasSetName;
    if (record.GetStringList("Subset", v.Subset)) present |= HasSubset;
    if (record.GetIntList("Random", v.RandomWeights)) present |= HasRandomWeights;
    if (record.GetIntList("ChipsToCut", v.ChipsToCut)) present |= HasChipsToCut;
    if (record.GetIntList("BonusesToCut", v.BonusesToCut)) present |= HasBonusesToCut;
    ReadBool(record, "SeparateLightningBonusesToCut", v.SeparateLightningBonusesToCut);
    ReadBool(record, "SeparateFireballBonusesToCut", v.SeparateFireballBonusesToCut);
    record.GetInt("CompleteScore", v.CompleteScore);
    record.GetInt("SilverScore", v.SilverScore);
    record.GetInt("GoldScore", v.GoldScore);
    if (record.GetInt("Mode", v.Mode)) present |= HasMode;
    record.GetFloat("FullTime", v.FullTime);
    record.GetInt("FullMoves", v.FullMoves);
    std::string field;
    if (record.GetString("Field", field)) v.FieldRows = SplitFieldRows(field);
    v.TutorialChains = ReadNumberedLists(record, "Tutorial");
    v.TutorialHighlights = ReadNumberedLists(record, "TutorialAnimation");
    if (record.GetInt("ScorePerWildcardIdx", scorePerWildcardIdx)) present |= HasScorePerWildcardIdx;
    if (record.GetInt("LightningBonusIdx", lightningBonusIdx)) present |= HasLightningBonusIdx;
    if (record.GetInt("BombBonusIdx", bombBonusIdx)) present |= HasBombBonusIdx;
    std::vector<int> actions;
    record.GetIntList("InGameActions", actions);
    // The range test keeps a number from the file from writing outside InGameActionFlags.
    // CHANGE_GRAVITY is passed over even when listed, and a repeated action just sets its flag
    // again.
    for (int action : actions)
        if (action >= 0 && action < InGameAction::Count && action != InGameAction::CHANGE_GRAVITY)
            v.InGameActionFlags[action] = true;
    record.GetIntList("InGameActionTutorial", v.InGameActionTutorial);
    record.GetInt("InGameActionTutorialIdx", v.InGameActionTutorialIdx);
    record.GetIntList("InGameActionTutorialArrow", v.InGameActionTutorialArrow);
    // Directions beyond the four fall down rather than freeze the field.
    int gravity = 0;
    // Read into a local first, so that a rejected number such as 4 never reaches v.Gravity, which
    // stays 0.
    if (record.GetInt("Gravity", gravity) && gravity >= 0 && gravity <= 3) v.Gravity = gravity;
}

// Goes through a temporary LevelKeys so that a record and ready-made keys are applied by the same
// code.
void Level::ReadKeys(const DescFile& record) {
    LevelKeys keys;
    keys.Read(record);
    ApplyKeys(keys);
}

void Level::ApplyKeys(const LevelKeys& keys) {
    // Must come before the copies: a field whose bit is missing keeps what this call leaves in it.
    ClearDesc();
    const LevelDesc& v = keys.values;
    if (keys.present & LevelKeys::HasSetName) SetName = v.SetName;
    if (keys.present & LevelKeys::HasSubset) Subset = v.Subset;
    if (keys.present & LevelKeys::HasRandomWeights) RandomWeights = v.RandomWeights;
    // Chip kinds are the colour digits 1 to 9; further colours have no kind to draw them.
    if (Subset.size() > MaxColours) {
        DebugLog("level: \"Subset\" lists %zu colours; the first %zu are used\n", Subset.size(), MaxColours);
        Subset.resize(MaxColours);
    }
    // Cut to the same cap as the colours but independently of them, so the two lists may still
    // differ in length here.
    if (RandomWeights.size() > MaxColours) RandomWeights.resize(MaxColours);
    if (keys.present & LevelKeys::HasChipsToCut) ChipsToCut = v.ChipsToCut;
    if (keys.present & LevelKeys::HasBonusesToCut) BonusesToCut = v.BonusesToCut;
    SeparateLightningBonusesToCut = v.SeparateLightningBonusesToCut;
    SeparateFireballBonusesToCut = v.SeparateFireballBonusesToCut;
    CompleteScore = v.CompleteScore;
    SilverScore = v.SilverScore;
    GoldScore = v.GoldScore;
    if (keys.present & LevelKeys::HasMode) Mode = v.Mode;
    FullTime = v.FullTime;
    FullMoves = v.FullMoves;
    FieldRows = v.FieldRows;
    TutorialChains = v.TutorialChains;
    TutorialHighlights = v.TutorialHighlights;
    // Gameplay is shared by all levels, so the indices are reset before this level's own are set;
    // the other way round the reset would undo them.
    GameplayParams::ResetIndices();
    if (keys.present & LevelKeys::HasScorePerWildcardIdx)
        Gameplay.ScorePerWildcard.index = keys.scorePerWildcardIdx;
    if (keys.present & LevelKeys::HasLightningBonusIdx)
        Gameplay.LightningBonus.index = keys.lightningBonusIdx;
    if (keys.present & LevelKeys::HasBombBonusIdx) Gameplay.BombBonus.index = keys.bombBonusIdx;
    // The whole array is copied, false entries included, so no action stays on from the level
    // before.
    std::copy(std::begin(v.InGameActionFlags), std::end(v.InGameActionFlags), InGameActionFlags);
    InGameActionTutorial = v.InGameActionTutorial;
    InGameActionTutorialIdx = v.InGameActionTutorialIdx;
    InGameActionTutorialArrow = v.InGameActionTutorialArrow;
    Gravity = v.Gravity;
}

bool LoadLevelFromText(const std::string& fileName, const std::string& text) {
    DescFile record;
    // On failure the play state is still reset and the session takes the new name, but ApplyKeys
    // does not run, so the description holds nothing from this text.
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

// The tag is not checked here: pass a record for which ReadLevelRecord returned true.
void LoadLevelFromRecord(const std::string& fileName, const DescFile& record) {
    Level& level = LevelInstance;
    level.ResetPlayState();
    level.Session.LevelName = fileName;
    level.Session.Boosters.clear();
    level.ReadKeys(record);
}

// Takes the same steps as LoadLevelFromRecord, less the parsing; a step added to one belongs in
// the other too, or the two loads will start from different states. The keys are not changed, so
// they can serve again.
void LoadLevelFromKeys(const std::string& fileName, const LevelKeys& keys) {
    Level& level = LevelInstance;
    level.ResetPlayState();
    level.Session.LevelName = fileName;
    level.Session.Boosters.clear();
    level.ApplyKeys(keys);
}

bool LoadLevel(const std::string& fileName) {
    std::string text;
    // The result is not tested: a text left empty has no level record, so LoadLevelFromText takes
    // its failure path.
    FileSystemInstance.ReadText(fileName, text, true);
    return LoadLevelFromText(fileName, text);
}

bool Level::ReadModeFromFile(const std::string& fileName) {
    std::string text;
    DescFile record;
    if (!FileSystemInstance.ReadText(fileName, text, true) || !FirstLevelRecord(text, record)) return false;
    // No ClearDesc comes first, so a key the record lacks leaves this level's present value; on a
    // false return above, all three fields are untouched.
    record.GetInt("Mode", Mode);
    record.GetFloat("FullTime", FullTime);
    record.GetInt("FullMoves", FullMoves);
    return true;
}
