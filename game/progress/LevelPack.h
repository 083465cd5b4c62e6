#pragma once
// Game progress: the level packs, the floors of the map, with their rewards and booster offers.

#include <array>
#include <memory>
#include <string>
#include <vector>

class DescFile;

// Per-level tables (rewards, offers, progress codes) stop here: more can only be a broken file.
constexpr int MaxPackLevels = 10000;

// One slot of a level's booster offer: a BoosterType, its price and the ResourceKind it costs.
struct BoosterOffer {
    int BoosterId = 0;
    int Price = 1;
    int MoneyType = 0;
};

// A group of levels named "<Name>01.lvl", "<Name>02.lvl", ... with its map file "<Name>.m" holding
// the gold rewards by stars and the booster offers of each level.
class LevelPack {
public:
    std::string Name;
    // 0: a floor of the map with a progress record; other types are neither.
    int Type = 0;
    int LevelsNum = 0;
    int MapRows = 1;
    int MapCols = 1;
    // Per level, the gold for 0, 1, 2 and 3 stars.
    std::vector<std::array<int, 4>> MoneyRewards;
    std::vector<std::array<BoosterOffer, 3>> BoosterOffers;

    void Read(const DescFile& section);
    void ReadMoney(const DescFile& map);
    void ReadBoosters(const DescFile& map);

    // "level01" and 7 give "level0107.lvl".
    std::string LevelPath(int levelNumber) const;
    bool ContainsLevel(const std::string& path) const;
    // (0, 1, 0) outside the table.
    BoosterOffer GetBoosterOffer(int levelIndex, int slot) const;
};

// In the order of "levelpacks.desc"; the index is the pack index used everywhere.
extern std::vector<std::unique_ptr<LevelPack>> LevelPacks;

// The level being played or chosen: pack index (-1 until a level is chosen), 1-based level number,
// and the pack to continue with after the current one's last level (-1 for none).
extern int CurrentPackIndex;
extern int CurrentLevelNumber;
extern int NextPackIndex;

// Appends every "<LevelPack>" block of the file (scrambled); false when the file is missing.
bool LoadLevelPacks(const std::string& fileName);
void DestroyLevelPacks();

LevelPack* GetLevelPack(int index);
// Exact, case-sensitive name.
LevelPack* FindLevelPack(const std::string& name);
int LevelPackIndex(const LevelPack* pack);
int TotalLevelCount();
// The number the map shows: levels of all earlier packs plus index + 1; 0 for a null pack.
int GlobalLevelNumber(const LevelPack* pack, int levelIndex);
// LevelPath of the pack at that index; empty when there is none.
std::string LevelPackPath(int packIndex, int levelNumber);
// The gold for the stars (clamped to 0..3); 1 outside the table.
int GetMoneyReward(int packIndex, int levelIndex, int stars);

// "level0312.lvl" gives "level03" and index 11.
void SplitLevelPath(const std::string& path, std::string& packName, int& levelIndex);
// Pack index -1 when the pack is not in the list; the level index is given either way.
void LocateLevel(const std::string& path, int& packIndex, int& levelIndex);
// The first level of the pack that would follow the "level" packs of the list.
void NextUserPackLevelName(std::string& fileName);
bool IsNextUserPackLevel(const std::string& path);
