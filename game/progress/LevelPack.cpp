/*
 * Loads the level packs with their per-level rewards and booster offers, and converts between
 * level paths, pack indices and global level numbers. LoadLevelPacks reads each pack's section,
 * and LevelPack::Read then fills the two tables from the pack's own map file. The order of
 * LevelPacks gives both the pack index and the global numbering, so reordering the list changes
 * both. Lookups outside the list or the tables return null, -1 or a default instead of failing.
 */
#include "game/progress/LevelPack.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/DescFile.h"
#include "engine/core/FileSystem.h"
#include "engine/core/Log.h"
#include "engine/core/StringUtils.h"

std::vector<std::unique_ptr<LevelPack>> LevelPacks;
int CurrentPackIndex = -1;
int CurrentLevelNumber = 0;
int NextPackIndex = -1;

namespace {

// A negative level count passes through and simply makes the loops over the tables run zero times.
int TableLevels(const LevelPack& pack) {
    return std::min(pack.LevelsNum, MaxPackLevels);
}

DescFile ReadScrambledDesc(const std::string& fileName) {
    std::string text;
    FileSystemInstance.ReadText(fileName, text, true);
    return DescFile(text);
}

// The list cut or padded with zeros to n values.
std::vector<int> Fitted(std::vector<int> values, size_t n) {
    values.resize(n, 0);
    return values;
}

// The number is not padded here, unlike in LevelPath: pack "level01", level 7 has the key
// "level017_money" but the file "level0107.lvl".
std::string LevelKey(const LevelPack& pack, int number, const char* suffix) {
    return pack.Name + std::to_string(number) + suffix;
}

}  // namespace

void LevelPack::Read(const DescFile& section) {
    section.GetString("Name", Name);
    section.GetInt("Type", Type);
    section.GetInt("LevelsNum", LevelsNum);
    section.GetInt("MapRows", MapRows);
    section.GetInt("MapCols", MapCols);
    // Only the tables stop at MaxPackLevels. LevelsNum keeps its full value, which the level
    // totals and ContainsLevel go on using.
    if (LevelsNum > MaxPackLevels)
        DebugLog("levelpacks.desc: pack %s has %d levels; rewards and offers are read for the first %d\n",
                 Name.c_str(), LevelsNum, MaxPackLevels);
    // Name and LevelsNum have to be read by now: the name gives the map file and the keys in it,
    // the count gives the number of table rows.
    DescFile map = ReadScrambledDesc(Name + ".m");
    ReadMoney(map);
    ReadBoosters(map);
}

void LevelPack::ReadMoney(const DescFile& map) {
    MoneyRewards.clear();
    // Lives outside the loop so that a row carries over to the next level. A short list such as "5
    // 10" becomes 5, 10, 0, 0, and levels before the first key get zeros.
    std::vector<int> values(4, 0);
    const int levels = TableLevels(*this);
    for (int n = 1; n <= levels; ++n) {
        // A level without its key repeats the previous level's rewards.
        if (map.GetIntList(LevelKey(*this, n, "_money"), values)) values = Fitted(values, 4);
        MoneyRewards.push_back({values[0], values[1], values[2], values[3]});
    }
}

void LevelPack::ReadBoosters(const DescFile& map) {
    BoosterOffers.clear();
    std::vector<int> ids(3, 0), prices(3, 0), types(3, 0);
    const int levels = TableLevels(*this);
    for (int n = 1; n <= levels; ++n) {
        // The three lists carry over separately, so a level that gives only new prices keeps the
        // previous level's boosters and money types.
        if (map.GetIntList(LevelKey(*this, n, "_booster"), ids)) ids = Fitted(ids, 3);
        if (map.GetIntList(LevelKey(*this, n, "_boosterprice"), prices)) prices = Fitted(prices, 3);
        if (map.GetIntList(LevelKey(*this, n, "_boostermoneytype"), types)) types = Fitted(types, 3);
        std::array<BoosterOffer, 3> offer;
        for (int slot = 0; slot < 3; ++slot) offer[slot] = {ids[slot], prices[slot], types[slot]};
        BoosterOffers.push_back(offer);
    }
}

std::string LevelPack::LevelPath(int levelNumber) const {
    return Name + (levelNumber < 10 ? "0" : "") + std::to_string(levelNumber) + ".lvl";
}

bool LevelPack::ContainsLevel(const std::string& path) const {
    // A path shorter than the name fails here too, which keeps the substr below within the string.
    if (path.compare(0, Name.size(), Name) != 0) return false;
    const int number = ReadDecimalInt(path.substr(Name.size()));
    // Rebuilding the path rejects other spellings of the same number: "level017.lvl" reads as
    // level 7 of "level01", but that level's path is "level0107.lvl".
    return number >= 1 && number <= LevelsNum && LevelPath(number) == path;
}

BoosterOffer LevelPack::GetBoosterOffer(int levelIndex, int slot) const {
    if (levelIndex < 0 || levelIndex >= int(BoosterOffers.size()) || slot < 0 || slot >= 3) return {};
    return BoosterOffers[levelIndex][slot];
}

bool LoadLevelPacks(const std::string& fileName) {
    std::string text;
    bool found = FileSystemInstance.ReadText(fileName, text, true);
    if (!found) DebugLog("%s is missing: no level packs\n", fileName.c_str());
    DescFile doc(text);
    for (const DescPair& block : doc.Blocks()) {
        if (block.first != "<LevelPack>") continue;
        auto pack = std::make_unique<LevelPack>();
        pack->Read(DescFile(block.second));
        // Packs are appended to those already loaded, so a reload needs DestroyLevelPacks first or
        // each pack appears twice.
        LevelPacks.push_back(std::move(pack));
    }
    return found;
}

void DestroyLevelPacks() {
    LevelPacks.clear();
}

LevelPack* GetLevelPack(int index) {
    if (index < 0 || index >= int(LevelPacks.size())) return nullptr;
    return LevelPacks[index].get();
}

// With duplicate names the first pack in the list wins.
LevelPack* FindLevelPack(const std::string& name) {
    for (const auto& pack : LevelPacks)
        if (pack->Name == name) return pack.get();
    return nullptr;
}

int LevelPackIndex(const LevelPack* pack) {
    for (size_t i = 0; i < LevelPacks.size(); ++i)
        if (LevelPacks[i].get() == pack) return int(i);
    return -1;
}

namespace {

// Sums of level counts stay in range even for absurd counts in a broken file.
int ClampedSum(int64_t sum) {
    return int(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

}  // namespace

int TotalLevelCount() {
    int64_t sum = 0;
    for (const auto& pack : LevelPacks) sum += pack->LevelsNum;
    return ClampedSum(sum);
}

int GlobalLevelNumber(const LevelPack* pack, int levelIndex) {
    if (!pack) return 0;
    int64_t sum = 0;
    for (const auto& other : LevelPacks) {
        // With 20 levels in the packs before it, index 2 gives 20 + 2 + 1 = 23. The sum is kept in
        // 64 bits until the clamp.
        if (other.get() == pack) return ClampedSum(sum + int64_t(levelIndex) + 1);
        sum += other->LevelsNum;
    }
    // Reached only for a pack that is not in the list, which gets the total of all levels.
    return ClampedSum(sum);
}

std::string LevelPackPath(int packIndex, int levelNumber) {
    const LevelPack* pack = GetLevelPack(packIndex);
    return pack ? pack->LevelPath(levelNumber) : std::string();
}

int GetMoneyReward(int packIndex, int levelIndex, int stars) {
    const LevelPack* pack = GetLevelPack(packIndex);
    if (!pack || levelIndex < 0 || levelIndex >= int(pack->MoneyRewards.size())) return 1;
    return pack->MoneyRewards[levelIndex][std::clamp(stars, 0, 3)];
}

void SplitLevelPath(const std::string& path, std::string& packName, int& levelIndex) {
    std::string stem, extension;
    SplitFileExtension(path, stem, extension);
    // The last two characters of the stem are taken as the level number. A shorter stem is read
    // whole as the number and leaves the pack name empty.
    const size_t cut = stem.size() >= 2 ? stem.size() - 2 : 0;
    packName = stem.substr(0, cut);
    levelIndex = ReadDecimalInt(stem.substr(cut)) - 1;
}

void LocateLevel(const std::string& path, int& packIndex, int& levelIndex) {
    std::string packName;
    SplitLevelPath(path, packName, levelIndex);
    packIndex = LevelPackIndex(FindLevelPack(packName));
}

void NextUserPackLevelName(std::string& fileName) {
    int userPacks = 0;
    // Counts the packs whose name starts with "level" and does not read their numbers, so the
    // result relies on them being numbered without gaps: three such packs give "level0401.lvl".
    for (const auto& pack : LevelPacks)
        if (pack->Name.compare(0, 5, "level") == 0) ++userPacks;
    const int next = userPacks + 1;
    fileName = "level" + std::string(next < 10 ? "0" : "") + std::to_string(next) + "01.lvl";
}

bool IsNextUserPackLevel(const std::string& path) {
    std::string next;
    NextUserPackLevelName(next);
    return path == next;
}
