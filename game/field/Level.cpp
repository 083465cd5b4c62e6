/*
 * Keeps the rules and the running progress of the level being played. Normalize turns the loaded
 * description into colour thresholds and full-length count lists, FillField puts the rows on the
 * field, and Restart clears the progress and records the starting cell counts. During play
 * AddChainScore and AddCuts add up results, which IsGoalReached, Stars, GoalProgress and
 * HasTimeOrMovesLeft judge against the targets. Normalize has to run before RandomColour is used,
 * and FillField before Restart takes its counts.
 */
#include "game/field/Level.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/core/Random.h"
#include "game/field/Field.h"
#include "game/field/FieldHooks.h"
#include "game/field/GameplayParams.h"

Level LevelInstance;

namespace {

// Unlike std::isspace, this does not depend on the locale and accepts negative char values.
bool IsAsciiSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// To the nearest multiple of 50, halves up.
long long RoundToFifty(long long value) {
    return (value + 25) / 50 * 50;
}

// Both ends are included, and positions past the end of the list count as 0.
int Sum(const std::vector<int>& list, size_t first, size_t last) {
    int sum = 0;
    for (size_t i = first; i <= last && i < list.size(); ++i) sum += list[i];
    return sum;
}

int At(const std::vector<int>& list, size_t i) {
    return i < list.size() ? list[i] : 0;
}

}  // namespace

int ClampedScoreSum(int a, long long b) {
    // Limiting b to 2^40 either way keeps the 64-bit sum from overflowing; the result is then held
    // to the int range, so a full score stays at INT_MAX.
    long long sum = static_cast<long long>(a) + std::min(std::max(b, -(1LL << 40)), 1LL << 40);
    return static_cast<int>(std::min<long long>(std::max<long long>(sum, INT_MIN), INT_MAX));
}

// Only the chain's own tiles get the multiplier and the rounding; other removed cells score the
// plain tile value. With tile 519, multiplier 1, chain 5 and removed 7, the chain part 2595 rounds
// to 2600, the other two add 1038, and the score is 3638.
int ChainScore(int chainLength, int removed) {
    long long tile = Gameplay.ScorePerTile.ValueOr(519);
    float multiplier = SelectedTilesMultiplierFor(chainLength);
    // Single precision on purpose: the level thresholds were tuned against these roundings.
    float chainPart = static_cast<float>(chainLength * tile) * multiplier;
    // The limits come before the cast, because converting a float outside the range of long long
    // is undefined.
    long long rounded = static_cast<long long>(std::ceil(std::min(std::max(chainPart, -1.0e15f), 1.0e15f)));
    long long score = (removed - chainLength) * tile + RoundToFifty(rounded);
    return static_cast<int>(std::min<long long>(std::max<long long>(score, -2000000000LL), 2000000000LL));
}

std::vector<std::string> Level::SplitRowTokens(const std::string& row) {
    std::vector<std::string> tokens;
    tokens.reserve(8);
    // The pieces between single spaces of the trimmed row, each trimmed, the empty ones left out.
    size_t begin = 0, end = row.size();
    while (begin < end && IsAsciiSpace(row[begin])) ++begin;
    while (end > begin && IsAsciiSpace(row[end - 1])) --end;
    size_t start = begin;
    // A start equal to end yields one last empty piece, which is dropped below; this also covers a
    // blank row.
    while (start <= end) {
        size_t space = start;
        while (space < end && row[space] != ' ') ++space;
        size_t first = start, last = space;
        while (first < last && IsAsciiSpace(row[first])) ++first;
        while (last > first && IsAsciiSpace(row[last - 1])) --last;
        // Dropping empty pieces keeps a double space from shifting the later tokens by a column.
        if (last > first) tokens.emplace_back(row, first, last - first);
        start = space + 1;
    }
    return tokens;
}

// Subset, RandomWeights, FieldRows, Mode and the two ToCut lists are not touched here.
void Level::ClearDesc() {
    FullTime = 0.0f;
    FullMoves = 0;
    CompleteScore = 0;
    SilverScore = 0;
    GoldScore = 0;
    SeparateLightningBonusesToCut = false;
    SeparateFireballBonusesToCut = false;
    TutorialChains.clear();
    TutorialHighlights.clear();
    InGameActionTutorial.clear();
    Gravity = 0;
}

void Level::Normalize() {
    // Colours beyond the Subset have no sprites: their weights are left out.
    size_t colours = Subset.empty() ? RandomWeights.size() : std::min(RandomWeights.size(), Subset.size());
    long long sum = 0;
    for (size_t i = 0; i < colours; ++i) sum += RandomWeights[i];
    Random.clear();
    if (sum > 0) {
        long long running = 0;
        for (size_t i = 0; i < colours; ++i) {
            // Builds running thresholds out of 1000: weights 1, 1, 2 give 250, 500, 1000. Each
            // share is rounded down.
            running += RandomWeights[i] * 1000LL / sum;
            Random.push_back(static_cast<int>(running));
        }
        // Rounded-down shares can end short, as 333, 666, 999 do for three equal weights. Without
        // this line a draw of 999 would match no colour.
        Random.back() = 1000;
    } else if (!Subset.empty()) {
        // No usable weights: every colour of the level equally likely.
        int count = static_cast<int>(Subset.size());
        for (int i = 1; i <= count; ++i) Random.push_back(i == count ? 1000 : i * 1000 / count);
    }
    ChipsCut.assign(Subset.size(), 0);
    // Target lists are only lengthened, never cut, so loaded targets stay. The ten bonus slots
    // match the limit in AddCuts.
    if (ChipsToCut.size() < Subset.size()) ChipsToCut.resize(Subset.size(), 0);
    BonusesCut.assign(10, 0);
    if (BonusesToCut.size() < 10) BonusesToCut.resize(10, 0);
    if (FieldRows.size() < 8) FieldRows.resize(8);
}

// The first threshold above the draw, found without a branch per threshold: the draw is random,
// and a branch on it is guessed wrong every other time.
int Level::RandomColour() const {
    int draw = Rand() % 1000;
    int colour = static_cast<int>(Random.size());
    // Walking down lets the lowest matching index be written last: with thresholds 333, 666, 1000
    // a draw of 400 sets 2, then 1, and keeps 1. An empty list gives 0.
    for (size_t j = Random.size(); j-- > 0;) colour = draw < Random[j] ? static_cast<int>(j) : colour;
    return colour;
}

void Level::FillField() {
    Field* field = CurrentField;
    if (!field) return;
    // Clearing comes first because rows with fewer than eight tokens leave their remaining cells
    // unparsed.
    field->Clear();
    field->Gravity = Gravity;
    for (int r = 0; r < 8 && r < static_cast<int>(FieldRows.size()); ++r) {
        std::vector<std::string> tokens = SplitRowTokens(FieldRows[r]);
        for (int c = 0; c < 8 && c < static_cast<int>(tokens.size()); ++c)
            field->Cells[r][c].Parse(tokens[c]);
    }
    field->Layout();
    // This also rewinds TutorialStep and switches the action lesson off.
    field->SetTutorialChains(TutorialChains);
    field->SetTutorialHighlights(TutorialHighlights);
}

void Level::Restart() {
    GetFieldHooks().ShuffleChipSprites(ColourCount() + 2);
    Field* field = CurrentField;
    if (field) field->EnterState(FieldState::Intro, StateDuration(FieldState::Intro));
    ResetPlayState();
    if (!field) return;
    // These counts are the baseline GoalProgress measures against, so they must be taken before
    // play removes anything.
    field->CountCellsByLayers(CellsByLayers);
    // At least 1, because GoalProgress divides by it.
    InitialPlayableCells = std::max(1, field->CountPlayableCells());
}

// Targets and limits are kept: FullTime and FullMoves still hold what AddExtraMovesOrTime added.
void Level::ResetPlayState() {
    TimeUsed = 0.0f;
    MovesUsed = 0;
    Score = 0;
    LastChainScore = 0;
    FireballCharge = 0;
    LastFireballCharge = 0;
    ChipsCut.assign(Subset.size(), 0);
    BonusesCut.assign(10, 0);
    EndBonusEnabled = true;
    EnergyReturned = false;
    Session.ResetCounters();
}

void Level::AddChainScore(int chainLength, int removed) {
    // The tier has to be read before Score changes. A chain that jumps from no star to two
    // triggers one effect, with 2.
    int tierBefore = Stars();
    LastChainScore = ChainScore(chainLength, removed);
    Score = ClampedScoreSum(Score, LastChainScore);
    int tierAfter = Stars();
    FieldHooks& hooks = GetFieldHooks();
    if (tierAfter > tierBefore) {
        hooks.PlaySound("star_achieved_field.ogg");
        hooks.ShowScoreStarEffect(tierAfter);
    }
    hooks.OnTurnScore(LastChainScore, chainLength);
}

// The list holds the colours first, then the ten bonus types. With three colours, counts[3] is
// bonus 0 and counts[12] is bonus 9; anything beyond is ignored.
void Level::AddCuts(const std::vector<int>& counts) {
    size_t colours = Subset.size();
    if (ChipsCut.size() < colours) ChipsCut.resize(colours, 0);
    if (BonusesCut.size() < 10) BonusesCut.resize(10, 0);
    for (size_t i = 0; i < counts.size(); ++i) {
        if (i < colours)
            ChipsCut[i] += counts[i];
        else if (i - colours < 10)
            BonusesCut[i - colours] += counts[i];
    }
}

// Changes nothing and counts only what is still needed: with a target of 10, 8 already cut and 5
// offered, 2 are useful.
int Level::UsefulCuts(const std::vector<int>& counts) const {
    size_t colours = Subset.size();
    int useful = 0;
    for (size_t i = 0; i < counts.size(); ++i) {
        int open = i < colours ? At(ChipsToCut, i) - At(ChipsCut, i)
                               : At(BonusesToCut, i - colours) - At(BonusesCut, i - colours);
        if (open > 0) useful += std::min(counts[i], open);
    }
    return useful;
}

bool Level::IsGoalReached() const {
    const Field* field = CurrentField;
    switch (Mode) {
        case LevelMode::Score:
            return Score >= CompleteScore;
        case LevelMode::Collect:
            return AreCutsComplete();
        case LevelMode::ClearField:
        case LevelMode::Memory:
            // Goals judged on the field cannot be reached while there is no current field.
            return field && field->IsFieldEmpty();
        default:
            return field && field->NoTileLayersLeft();
    }
}

bool Level::AreCutsComplete() const {
    for (size_t i = 0; i < ChipsToCut.size(); ++i)
        if (At(ChipsCut, i) < ChipsToCut[i]) return false;
    for (size_t i = 0; i < BonusesToCut.size(); ++i) {
        // Unless kept separate, bonuses 1 to 4 are one pool, checked once at i == 1. Targets of 2
        // and 3 for types 1 and 2 are met by five cuts of type 2 alone. Types 5 to 8 work the same
        // way.
        if (!SeparateLightningBonusesToCut && i >= 1 && i <= 4) {
            if (i == 1 && Sum(BonusesCut, 1, 4) < Sum(BonusesToCut, 1, 4)) return false;
        } else if (!SeparateFireballBonusesToCut && i >= 5 && i <= 8) {
            if (i == 5 && Sum(BonusesCut, 5, 8) < Sum(BonusesToCut, 5, 8)) return false;
        } else if (At(BonusesCut, i) < BonusesToCut[i]) {
            return false;
        }
    }
    return true;
}

// Stays false after the goal is reached until the field itself enters WonDone.
bool Level::IsFieldWon() const {
    return CurrentField && CurrentField->State == FieldState::WonDone;
}

// Tested from the top down, so the thresholds need to rise from CompleteScore to GoldScore.
int Level::Stars() const {
    if (Score >= GoldScore) return 3;
    if (Score >= SilverScore) return 2;
    if (Score >= CompleteScore) return 1;
    return 0;
}

float Level::TimeLimit() const {
    // A negative index means no added time. Otherwise the entry is a percentage: 60 seconds with
    // 10 give 66.
    float percent = Gameplay.LevelTimeAdd.index < 0 ? 0.0f : Gameplay.LevelTimeAdd.ValueOr(0.0f);
    return FullTime * (1.0f + percent / 100.0f);
}

bool Level::HasTimeOrMovesLeft() const {
    if (IsTimed()) return TimeLimit() - TimeUsed > 0.0f;
    return FullMoves - MovesUsed > 0;
}

bool Level::HasEndBonusLeft() const {
    return IsGoalReached() && EndBonusEnabled && HasTimeOrMovesLeft();
}

float Level::GoalProgress() const {
    const Field* field = CurrentField;
    switch (Mode) {
        case LevelMode::Score:
            // Not capped: a score of 3000 against 2000 gives 1.5.
            return static_cast<float>(Score) / static_cast<float>(std::max(1, CompleteScore));
        case LevelMode::TileLayers: {
            int layered = field ? field->CountLayeredCells() : 0;
            // Slot 0 is left out of the starting count, and the minimum of 1 avoids dividing by
            // zero.
            int start = std::max(1, CellsByLayers[1] + CellsByLayers[2] + CellsByLayers[3]);
            return 1.0f - static_cast<float>(layered) / static_cast<float>(start);
        }
        case LevelMode::Collect: {
            int done = 0;
            int target = 0;
            for (size_t i = 0; i < ChipsToCut.size(); ++i) {
                if (ChipsToCut[i] <= 0) continue;
                // Capped at the target, so a surplus of one colour cannot make up for another that
                // is missing.
                done += std::min(At(ChipsCut, i), ChipsToCut[i]);
                target += ChipsToCut[i];
            }
            for (size_t i = 0; i < BonusesToCut.size(); ++i) {
                if (BonusesToCut[i] <= 0) continue;
                done += std::min(At(BonusesCut, i), BonusesToCut[i]);
                target += BonusesToCut[i];
            }
            return target > 0 ? static_cast<float>(done) / static_cast<float>(target) : 0.0f;
        }
        case LevelMode::ClearField:
        case LevelMode::Memory: {
            int playable = field ? field->CountPlayableCells() : 0;
            return 1.0f -
                   static_cast<float>(playable) / static_cast<float>(std::max(1, InitialPlayableCells));
        }
        default:
            return 0.0f;
    }
}

// A limit of zero counts as fully used, which also avoids the division; the clamp covers time that
// runs past the limit.
float Level::UsedFraction() const {
    float fraction;
    if (IsTimed())
        fraction = TimeLimit() > 0.0f ? TimeUsed / TimeLimit() : 1.0f;
    else
        fraction = FullMoves > 0 ? static_cast<float>(MovesUsed) / static_cast<float>(FullMoves) : 1.0f;
    return std::min(1.0f, std::max(0.0f, fraction));
}

// Pooled lightnings count as one item, and so do pooled fireballs: two colour targets plus
// lightning types 1 and 3 make three items.
int Level::GoalItemCount() const {
    int items = 0;
    for (int target : ChipsToCut)
        if (target > 0) ++items;
    bool lightning = false;
    bool fireball = false;
    for (size_t i = 0; i < BonusesToCut.size(); ++i) {
        if (BonusesToCut[i] <= 0) continue;
        if (!SeparateLightningBonusesToCut && i >= 1 && i <= 4)
            lightning = true;
        else if (!SeparateFireballBonusesToCut && i >= 5 && i <= 8)
            fireball = true;
        else
            ++items;
    }
    return items + (lightning ? 1 : 0) + (fireball ? 1 : 0);
}

void Level::AddExtraMovesOrTime(bool inLevel) {
    if (IsTimed()) {
        // The order matters: with 60 seconds and 15 extra, TimeUsed becomes 60 and FullTime 75.
        // Raising FullTime first would use up the addition at once.
        TimeUsed = FullTime;
        FullTime += static_cast<float>(Gameplay.ExtraTimeValue);
    } else {
        FullMoves += Gameplay.ExtraMovesValue;
    }
    if (Session.BuyExtraTime.size() < 2) Session.BuyExtraTime.resize(2, 0);
    // Slot 1 counts purchases made within the level, slot 0 the others.
    ++Session.BuyExtraTime[inLevel ? 1 : 0];
}

// A score above CompleteScore is kept. Using up moves and time makes HasTimeOrMovesLeft false, so
// HasEndBonusLeft gives no end bonus.
void Level::Skip() {
    Score = std::max(Score, CompleteScore);
    MovesUsed = FullMoves;
    TimeUsed = TimeLimit();
}
