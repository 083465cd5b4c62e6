/*
 * Loads the tuning values from a description file into the global Gameplay. Load finds the file
 * and reads its text, LoadFromText parses that text, and ReadKeys copies each key into its own
 * field. Nothing is reset beforehand, and the index of a list is left alone: ResetIndices and
 * ApplyBoosters choose it separately.
 */
#include "engine/core/DescFile.h"
#include "engine/core/FileSystem.h"
#include "engine/core/Log.h"
#include "game/field/GameplayParams.h"

namespace {

// Only the values are handed over, so a reload keeps the chosen index; if the new list is too
// short for it, HasValue turns false.
void ReadList(const DescFile& file, const char* key, IntListParam& param) {
    file.GetIntList(key, param.list);
}

void ReadKeys(const DescFile& file) {
    GameplayParams& g = Gameplay;
    ReadList(file, "ScorePerTile", g.ScorePerTile);
    file.GetFloatList("SelectedTilesMultiplier", g.SelectedTilesMultiplier);
    ReadList(file, "ScorePerWildcard", g.ScorePerWildcard);
    ReadList(file, "TilesPerLightning", g.TilesPerLightning);
    ReadList(file, "LightningBonus", g.LightningBonus);
    ReadList(file, "TilesPerBomb", g.TilesPerBomb);
    ReadList(file, "BombBonus", g.BombBonus);
    ReadList(file, "BombChain", g.BombChain);
    // A float list cannot go through ReadList. Its entries are percentages that Level::TimeLimit
    // adds to FullTime.
    file.GetFloatList("LevelTimeAdd", g.LevelTimeAdd.list);
    ReadList(file, "WildcardAtStart", g.WildcardAtStart);
    ReadList(file, "BombAtStart", g.BombAtStart);
    ReadList(file, "LightningAtStart", g.LightningAtStart);
    file.GetFloat("EndLevelBonusTimeStep", g.EndLevelBonusTimeStep);
    file.GetInt("EndLevelBonusScoreStep", g.EndLevelBonusScoreStep);
    // The position in the list is the InGameAction number: entry 4 prices DETONATE.
    file.GetIntList("InGameActionPrice", g.InGameActionPrice);
    file.GetInt("ExtraTimeInGamePrice", g.ExtraTimeInGamePrice);
    file.GetInt("ExtraTimeLevelFailedPrice", g.ExtraTimeLevelFailedPrice);
    file.GetInt("ExtraTimeValue", g.ExtraTimeValue);
    file.GetInt("ExtraMovesInGamePrice", g.ExtraMovesInGamePrice);
    file.GetInt("ExtraMovesLevelFailedPrice", g.ExtraMovesLevelFailedPrice);
    file.GetInt("ExtraMovesValue", g.ExtraMovesValue);
    file.GetInt("EnergyMaxValue", g.EnergyMaxValue);
    file.GetInt("EnergyRefillTime", g.EnergyRefillTime);
    file.GetInt("EnergyFullRefillPrice", g.EnergyFullRefillPrice);
    file.GetFloatList("BoosterFromFriendsRefillTime", g.BoosterFromFriendsRefillTime);
    file.GetFloat("RemotePushCooldown", g.RemotePushCooldown);
    // This key and the next three are in hours; GetRequestCooldownSeconds turns 1.0 into 3600.
    file.GetFloat("SendEnergyRequestCooldown", g.SendEnergyRequestCooldown);
    file.GetFloat("AskEnergyRequestCooldown", g.AskEnergyRequestCooldown);
    file.GetFloat("AskEnergyWhenFullRequestCooldown", g.AskEnergyWhenFullRequestCooldown);
    file.GetFloat("SendBoosterRequestCooldown", g.SendBoosterRequestCooldown);
    file.GetInt("PlayerSleepTime", g.PlayerSleepTime);
    file.GetStringList("BoosterTutorialLevel", g.BoosterTutorialLevel);
    file.GetInt("BoosterFromFriendsTutorialLevel", g.BoosterFromFriendsTutorialLevel);
    file.GetInt("InGameActionTutorialLevel", g.InGameActionTutorialLevel);
    file.GetInt("InGameActionFireballTutorialLevel", g.InGameActionFireballTutorialLevel);
}

}  // namespace

void GameplayParams::LoadFromText(const std::string& text) {
    ReadKeys(DescFile(text));
}

bool GameplayParams::Load(const std::string& fileName) {
    FileEntry* entry = FileSystemInstance.Find(fileName);
    std::string text;
    // The null test comes first so that ReadText is not called without an entry. Either failure
    // leaves Gameplay as it was.
    if (!entry || !entry->ReadText(text, true)) {
        DebugLog("%s missing: gameplay keeps its defaults\n", fileName.c_str());
        return false;
    }
    LoadFromText(text);
    return true;
}
