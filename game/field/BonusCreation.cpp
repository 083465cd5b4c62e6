/*
 * Turns a finished chain into score, counter progress and new bonuses. The methods read the marks
 * on the cells, so they need them still set, and they share the running totals in LevelInstance.
 * CreateBonusesFromChain compares each total with the part the last chain added, so the chain's
 * score and ChargeFireball must be done before it. It passes counts per bonus type to
 * PlaceBonuses, which takes random free cells and starts a flight to each through SpawnBonusFX.
 * PlaceStartBonuses uses the same path without a chain.
 */
#include <algorithm>
#include <cstdint>
#include <string>

#include "game/field/BonusFlights.h"
#include "game/field/Field.h"
#include "game/field/FieldHooks.h"
#include "game/field/GameplayParams.h"
#include "game/field/Level.h"
#include "game/field/RandomOrder.h"
#include "game/field/SoundCue.h"

namespace {

// The bar of a counter that passed `crossed` multiples of divisor: from the old remainder to the new
// one plus the wraps. The moment it reaches its end is the delay of the bonuses it releases.
struct BarRun {
    // Both ends are in bar lengths, so an end of 1 or more means that the bar fills and starts
    // again.
    float from = 0.0f;
    float to = 0.0f;
    // The bar moves evenly for 350 ms, and this is the moment it first reaches 1. Ask for it only
    // when a multiple was crossed: an unchanged counter has equal ends and would divide by zero.
    float EndTime() const { return (1.0f - from) * 350.0f / (to - from); }
};

// The divisor must be above 0. A total of 1200 with 400 just added and a divisor of 1000 crosses
// one multiple: the bar runs from 0.8 to 0.2 + 1 = 1.2 and is full after 0.2 * 350 / 0.4 = 175 ms.
BarRun MakeBar(int total, int added, int divisor, int crossed) {
    BarRun bar;
    bar.from = static_cast<float>((total - added) % divisor) / static_cast<float>(divisor);
    bar.to = static_cast<float>(total % divisor) / static_cast<float>(divisor) + static_cast<float>(crossed);
    return bar;
}

bool AnyBonusToPlace(const int counts[BonusType::Count]) {
    for (int type = 1; type < BonusType::Count; ++type)
        if (counts[type] > 0) return true;
    return false;
}

}  // namespace

void Field::RecordChainStatistics() {
    int removed = 0, chainLength = 0;
    int counts[BonusType::Count] = {};
    // Clearing the lowest set bit each time makes one pass per marked cell.
    for (uint64_t rest = CellsMarked(MarkBit(CellMark::HitByBonus)); rest; rest &= rest - 1) ++removed;
    const FieldCell* cells = &Cells[0][0];
    for (uint64_t chain = CellsMarked(ChainMarks); chain; chain &= chain - 1) {
        // Bit n stands for row n / 8 and column n % 8, which is also the cell's place in the flat
        // array.
        const FieldCell& cell = cells[__builtin_ctzll(chain)];
        ++chainLength;
        if (cell.Bonus > BonusType::None && cell.Bonus < BonusType::Count) ++counts[cell.Bonus];
        // Tested apart from the bonus, so a wildcard that carries a bonus counts under both types.
        if (cell.Kind == ChipKind::Wildcard) ++counts[BonusType::MakeWildcard];
    }
    removed += chainLength;
    LevelInstance.AddChainScore(chainLength, removed);
    GetFieldHooks().OnChain(chainLength, counts);
}

void Field::ScoreChain(bool withWow) {
    FieldHooks& hooks = GetFieldHooks();
    std::u16string text;
    if (withWow) {
        std::u16string wow;
        hooks.ShowWowMessage(wow, CountMarked(true), LevelInstance.LastChainScore);
        if (!wow.empty()) {
            text = wow + u"\n";
            hooks.PlaySoundCueNumber(PickRandomWowCue());
        }
    }
    for (char digit : std::to_string(LevelInstance.LastChainScore)) text += static_cast<char16_t>(digit);
    // The text appears at the selected cell. Without such a cell no text is shown, though the
    // sound cue may already have been played.
    if (const FieldCell* cell = CellAt(SelectedCell)) hooks.ShowWowText(text, cell->Position);
}

void Field::StartScoreBarAnimation() {
    int divisor = Gameplay.ScorePerWildcard.ValueOr(519519);
    if (divisor <= 0) return;
    int before = LevelInstance.Score - LevelInstance.LastChainScore;
    // Both ends get the fraction from before this chain's score, so the bar stands still where
    // CreateBonusesFromChain will start its run.
    float at = static_cast<float>(before % divisor) / static_cast<float>(divisor);
    GetFieldHooks().SetWildcardBar(at, at, 500.0f, 500.0f);
}

void Field::ChargeFireball() {
    int chainLength = CountMarked(true);
    Level& level = LevelInstance;
    if (chainLength >= Gameplay.BombChain.ValueOr(519)) {
        level.FireballCharge += chainLength;
        level.LastFireballCharge = chainLength;
    } else {
        // The zero matters: a value left from an earlier chain would make CreateBonusesFromChain
        // count the same crossing again.
        level.LastFireballCharge = 0;
    }
}

void Field::CountChipsByKind(std::vector<int>& counts) const {
    int colours = LevelInstance.ColourCount();
    // The colours come first, then one entry per bonus type. With 5 colours, a chip of colour 2
    // carrying bonus type t raises entries 2 and 5 + t.
    counts.assign(static_cast<size_t>(colours + BonusType::Count), 0);
    const FieldCell* cells = &Cells[0][0];
    for (uint64_t marked = CellsMarked(RemovingMarks); marked; marked &= marked - 1) {
        const FieldCell& cell = cells[__builtin_ctzll(marked)];
        if (cell.Kind >= 0 && cell.Kind < colours) ++counts[cell.Kind];
        if (cell.Kind == ChipKind::Wildcard) ++counts[colours + BonusType::MakeWildcard];
        if (cell.Bonus > BonusType::None && cell.Bonus < BonusType::Count) ++counts[colours + cell.Bonus];
    }
}

void Field::AddRemovedToCuts() {
    std::vector<int>& counts = BonusScratch.counts;
    CountChipsByKind(counts);
    LevelInstance.AddCuts(counts);
}

// A bonus type of 0 (no kind for this level) earns nothing: no count, no bar delay, no flight.
void Field::CreateBonusesFromChain() {
    const Level& level = LevelInstance;
    FieldHooks& hooks = GetFieldHooks();
    int counts[BonusType::Count] = {};
    // One delay serves all bonuses of the chain. The wildcard bar sets it, and the fireball bar
    // replaces it when that one fills too.
    float barTime = 0.0f;
    if (Gameplay.LightningBonus.HasValue()) {
        int divisor = BonusDivisor(Gameplay.TilesPerLightning, 519);
        // The type is drawn before the divisor is tested, so the numbers taken from the generator
        // do not depend on the divisor.
        int type = RandomLightningType();
        // Only this chain counts and the remainder is lost: 11 marked cells with a divisor of 5
        // give 2. The wildcard and fireball counters below carry theirs over.
        if (divisor > 0 && type != BonusType::None) counts[type] = CountMarked(true) / divisor;
    }
    if (Gameplay.ScorePerWildcard.HasValue()) {
        int divisor = Gameplay.ScorePerWildcard.ValueOr(0);
        if (divisor > 0) {
            int score = level.Score, last = level.LastChainScore;
            // Counts the multiples passed by this chain: a score of 2100 with 1300 just added and
            // a divisor of 1000 gives 2 - 0 = 2.
            int crossed = score / divisor - (score - last) / divisor;
            counts[BonusType::MakeWildcard] = crossed;
            BarRun bar = MakeBar(score, last, divisor, crossed);
            hooks.SetWildcardBar(bar.from, bar.to, 350.0f, 350.0f);
            if (crossed >= 1) barTime = bar.EndTime();
        }
    }
    if (Gameplay.BombBonus.HasValue()) {
        int divisor = BonusDivisor(Gameplay.TilesPerBomb, 519);
        int type = RandomFireballType();
        if (divisor > 0) {
            int charge = level.FireballCharge, last = level.LastFireballCharge;
            int crossed = charge / divisor - (charge - last) / divisor;
            BarRun bar = MakeBar(charge, last, divisor, crossed);
            hooks.SetFireballBar(bar.from, bar.to, 350.0f, 350.0f);
            // The bar has been moved already, so it shows the charge even when the level has no
            // fireball kind.
            if (type != BonusType::None) {
                counts[type] = crossed;
                if (crossed >= 1) barTime = bar.EndTime();
            }
        }
    }
    if (AnyBonusToPlace(counts)) PlaceBonuses(barTime, counts);
}

void Field::FreeCellsShuffled(CellList& out) {
    CellList& targets = BonusScratch.targets;
    CollectBonusFXTargets(*this, targets);
    auto isFree = [&](const CellPos& pos) {
        const FieldCell* cell = CellAt(pos);
        if (!cell || !cell->IsChip() || cell->Bonus != BonusType::None) return false;
        return std::find(targets.begin(), targets.end(), pos) == targets.end();
    };
    // Chips without a bonus, found without a branch per cell; the flights' targets are few.
    uint64_t free = 0;
    const FieldCell* cells = &Cells[0][0];
    for (int at = 0; at < 64; ++at) {
        const FieldCell& cell = cells[at];
        free |= static_cast<uint64_t>(cell.IsChip() && cell.Bonus == BonusType::None) << at;
    }
    for (const CellPos& target : targets)
        if (target.IsInside()) free &= ~(UINT64_C(1) << (target.row * 8 + target.col));
    // The selected cell is kept out of the shuffle and appended after it. PlaceBonuses takes cells
    // from the back, so this one is used first.
    if (SelectedCell.IsInside()) free &= ~(UINT64_C(1) << (SelectedCell.row * 8 + SelectedCell.col));
    // Sized once and written in place: a few dozen cells at every chain.
    out.resize(static_cast<size_t>(CountCells(free)));
    CellPos* cell = out.data();
    for (; free; free &= free - 1) {
        int at = __builtin_ctzll(free);
        *cell++ = CellPos(at / 8, at % 8);
    }
    RandomShuffle(out);
    // The head of the chain is taken first.
    if (isFree(SelectedCell)) out.push_back(SelectedCell);
}

// Entry 0 of counts names no bonus and is never placed.
void Field::PlaceBonuses(float barTime, const int counts[BonusType::Count]) {
    CellList& free = BonusScratch.free;
    FreeCellsShuffled(free);
    bool placed = false;
    for (int type = 1; type < BonusType::Count; ++type) {
        // Fewer bonuses than asked for are placed when the free cells run out.
        for (int done = 0; done < counts[type] && !free.empty();) {
            CellPos pos = free.back();
            free.pop_back();
            // A wildcard cannot be turned into one again. Its cell is used up without raising
            // done, so the next cell is tried for the same bonus.
            if (type == BonusType::MakeWildcard && CellAt(pos)->Kind == ChipKind::Wildcard) continue;
            SpawnBonusFX(barTime, pos, type);
            placed = true;
            ++done;
        }
    }
    if (placed) GetFieldHooks().PlaySoundDelayed("bonus_fly.ogg", barTime);
}

void Field::SpawnBonusFX(float barTime, const CellPos& cell, int type) {
    if (type >= BonusType::LightningRow && type <= BonusType::LightningDiagonals) {
        // Lightning flies in from the border and not from a bar, so it does not get the bar's
        // delay.
        PointF start = RandomBorderPoint();
        SpawnLightningBonusFX(*this, cell, type, start);
        return;
    }
    // Fireballs and wildcards leave their bar in turn, from the top-left corner outwards.
    float duration = 550.0f + static_cast<float>((cell.row + cell.col) * 20);
    // The duration grows by 20 per step from the corner: cell (2, 3) gets 550 + 5 * 20 = 650, and
    // cell (7, 7) gets 830.
    if (type == BonusType::MakeWildcard)
        SpawnWildcardBonusFX(*this, duration, barTime, cell);
    else if (type >= BonusType::Fireball3x3 && type <= BonusType::Fireball5x5)
        SpawnFireBonusFX(*this, duration, cell, type, barTime);
}

void Field::PlaceStartBonuses() {
    int counts[BonusType::Count] = {};
    counts[BonusType::MakeWildcard] = Gameplay.WildcardAtStart.ValueOr(0);
    int fireball = RandomFireballType();
    counts[fireball] = Gameplay.BombAtStart.ValueOr(0);
    int lightning = RandomLightningType();
    counts[lightning] = Gameplay.LightningAtStart.ValueOr(0);
    // A drawn type of None has written its start count into entry 0, which is cleared here.
    counts[BonusType::None] = 0;
    PlaceBonuses(0.0f, counts);
}

void Field::MarkAllBonuses() {
    for (int r = 0; r < 8; ++r) {
        for (int c = 0; c < 8; ++c) {
            FieldCell& cell = Cells[r][c];
            if (cell.Bonus == BonusType::None || cell.IsHole()) continue;
            // A cell that is already marked keeps its mark. The selection moves in either case and
            // ends on the last bonus in row order, or stays put when there is none.
            if (!cell.IsMarked()) cell.Mark = CellMark::Detonated;
            SelectedCell = CellPos(r, c);
        }
    }
}
