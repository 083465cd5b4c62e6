#pragma once
// Field rules: a level, its ".lvl" file, goals, limits and stars, and the score of a chain.

#include <string>
#include <vector>

#include "game/field/InGameAction.h"
#include "game/field/SessionStat.h"

class DescFile;

struct LevelMode {
    enum : int { Score = 0, TileLayers = 1, Collect = 2, ClearField = 3, Memory = 4 };
};

// The part of a level that comes from its ".lvl" file.
struct LevelDesc {
    std::string SetName;
    int Mode = LevelMode::Score;
    bool SeparateLightningBonusesToCut = false;
    bool SeparateFireballBonusesToCut = false;
    // Seconds; above 0 makes the level timed.
    float FullTime = 0.0f;
    int FullMoves = 0;
    int CompleteScore = 0;
    int SilverScore = 0;
    int GoldScore = 0;
    std::vector<std::string> Subset;
    // The weights as read; Normalize turns them into the cumulative per-mille table below.
    std::vector<int> RandomWeights;
    std::vector<int> Random;
    std::vector<int> ChipsToCut;
    std::vector<int> BonusesToCut;
    std::vector<std::string> FieldRows;
    std::vector<std::vector<int>> TutorialChains;
    std::vector<std::vector<int>> TutorialHighlights;
    bool InGameActionFlags[InGameAction::Count] = {};
    std::vector<int> InGameActionTutorial;
    int InGameActionTutorialIdx = -1;
    std::vector<int> InGameActionTutorialArrow;
    // "Gravity": the direction the field starts with (`GravityDirection`); a level without it falls down.
    int Gravity = 0;
};

// A level record's keys, read once for a tool that loads the same level many times. Applying them
// does what reading the record does: a key the record lacks leaves the level's value as it was,
// or as ClearDesc leaves it.
struct LevelKeys {
    enum : unsigned {
        HasSetName = 1u << 0,
        HasSubset = 1u << 1,
        HasRandomWeights = 1u << 2,
        HasChipsToCut = 1u << 3,
        HasBonusesToCut = 1u << 4,
        HasMode = 1u << 5,
        HasScorePerWildcardIdx = 1u << 6,
        HasLightningBonusIdx = 1u << 7,
        HasBombBonusIdx = 1u << 8,
    };
    LevelDesc values;
    unsigned present = 0;
    int scorePerWildcardIdx = 0;
    int lightningBonusIdx = 0;
    int bombBonusIdx = 0;

    void Read(const DescFile& record);
};

class Level : public LevelDesc {
public:
    // Reads only the mode and the limits (the map's mode icons).
    bool ReadModeFromFile(const std::string& fileName);
    void ReadKeys(const DescFile& record);
    void ApplyKeys(const LevelKeys& keys);
    void ClearDesc();
    void Normalize();
    void FillField();
    void Restart();
    void ResetPlayState();
    void AddChainScore(int chainLength, int removed);
    void AddCuts(const std::vector<int>& counts);
    int UsefulCuts(const std::vector<int>& counts) const;
    bool IsGoalReached() const;
    bool AreCutsComplete() const;
    bool HasScoreOrCutGoal() const { return Mode >= LevelMode::Score && Mode <= LevelMode::Collect; }
    bool IsRefilling() const { return HasScoreOrCutGoal(); }
    bool IsClearFieldOrMemory() const { return Mode == LevelMode::ClearField || Mode == LevelMode::Memory; }
    bool IsTimed() const { return FullTime > 0.0f; }
    bool IsFieldWon() const;
    int Stars() const;
    bool HasTimeOrMovesLeft() const;
    bool HasEndBonusLeft() const;
    float GoalProgress() const;
    float UsedFraction() const;
    int GoalItemCount() const;
    void AddExtraMovesOrTime(bool inLevel);
    void Skip();
    // FullTime with the gameplay's LevelTimeAdd percent.
    float TimeLimit() const;
    int ColourCount() const { return static_cast<int>(Subset.size()); }
    // A colour drawn from the cumulative table: rand() % 1000 against Random.
    int RandomColour() const;
    static std::vector<std::string> SplitRowTokens(const std::string& row);

    std::vector<int> ChipsCut;
    std::vector<int> BonusesCut = std::vector<int>(10, 0);
    float TimeUsed = 0.0f;
    int MovesUsed = 0;
    int Score = 0;
    int LastChainScore = 0;
    int FireballCharge = 0;
    int LastFireballCharge = 0;
    int CellsByLayers[4] = {};
    int InitialPlayableCells = 1;
    bool EndBonusEnabled = true;
    bool EnergyReturned = false;
    SessionStat Session;

private:
    // FillField's split of FieldRows, and the rows it was split from.
    std::vector<std::string> RowTokensFrom;
    std::vector<std::vector<std::string>> RowTokens;
};

extern Level LevelInstance;

// Reads a ".lvl" file into LevelInstance; false when the file is missing or its first block is not a level,
// and then the level must not be started.
bool LoadLevel(const std::string& fileName);
// The same from a text already read (plain or descrambled).
bool LoadLevelFromText(const std::string& fileName, const std::string& text);
// The two halves of LoadLevelFromText, for a tool that plays one level many times: the level
// record of the text (false without one), and the level loaded from it, its keys read again.
bool ReadLevelRecord(const std::string& text, DescFile& record);
void LoadLevelFromRecord(const std::string& fileName, const DescFile& record);
// The same from keys read once: every load starts from the state a load from the record gives.
void LoadLevelFromKeys(const std::string& fileName, const LevelKeys& keys);
// The chain score, in single precision as the scores were tuned.
// a + b held inside the int range: gameplay values far out of range saturate the score.
int ClampedScoreSum(int a, long long b);
int ChainScore(int chainLength, int removed);
