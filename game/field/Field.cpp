/*
 * Answers questions about the 8 x 8 board by scanning its cells: which are marked, which hold a
 * given kind, how many are chips or carry layers, whether a bonus is left. Scans for marks and
 * kinds return a 64-bit board, read eight cells at a time where the processor has AVX2 and one at
 * a time otherwise, with equal results. HoldMarks stores two such boards, and CellsMarked and
 * CountMarked then answer from them until ReleaseMarks. The other counts walk the cells on every
 * call and keep nothing.
 */
#include "game/field/Field.h"

#include <cstdlib>

#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#endif

#include "game/field/BonusFlights.h"

Field* CurrentField = nullptr;
float PressHeldTime = 0.0f;
bool AutoTestEnabled = false;

bool CellPosLess(const CellPos& a, const CellPos& b) {
    // Orders by row, then column, while columns stay below 100: (2, 7) gives 207 and comes before
    // (3, 0) with 300. Equal cells compare false, as sorting requires.
    return a.row * 100 + a.col < b.row * 100 + b.col;
}

// Diagonal cells count, and so does the cell itself, since both differences are then 0. A position
// off the board has no neighbours.
bool IsNeighbourCell(const CellPos& a, const CellPos& b) {
    if (!a.IsInside() || !b.IsInside()) return false;
    return std::abs(a.row - b.row) <= 1 && std::abs(a.col - b.col) <= 1;
}

Field::Field() = default;

// The cells' obstacles, the meshes and the lists go with their owners.
Field::~Field() {
    // Has to run in the destructor's body, while the members still exist; they are destroyed after
    // it.
    DropBonusFlights(this);
}

// Both arrays stay as the caller passed them, so they need their starting values before the call.
void Field::GetChainHistograms(std::array<int, 9>& /*unique*/, std::array<int, 9>& /*total*/) {}

CellPos Field::PosOf(const FieldCell* cell) const {
    const FieldCell* first = &Cells[0][0];
    // A cell outside this array, one of ShuffleCells for instance, has no position here and gets
    // the default CellPos.
    if (!cell || cell < first || cell >= first + 64) return CellPos();
    // The rows lie one after another in memory, so index 19 is row 2, column 3.
    int index = static_cast<int>(cell - first);
    return CellPos(index / 8, index % 8);
}

void Field::Clear() {
    for (auto& row : Cells) {
        for (FieldCell& cell : row) {
            cell.Kind = ChipKind::NoCell;
            cell.Bonus = BonusType::None;
            cell.Mark = CellMark::None;
            cell.Clock = 0.0f;
            cell.LinkFrom = nullptr;
            cell.LinkTo = nullptr;
            cell.Obstacle.reset();
        }
    }
    NoChainPossible = false;
    // Every clock was just set.
    ClockStepCount = 0;
}

int Field::CountMarked(bool inChainOnly) const {
    // InChain and Detonated always, HitByBonus unless chain only.
    return CountCells(CellsMarked(inChainOnly ? ChainMarks : RemovingMarks));
}

namespace {

uint64_t CellsMarkedOneByOne(const FieldCell* cells, unsigned marks) {
    uint64_t found = 0;
    for (int at = 0; at < 64; ++at) {
        unsigned mark = static_cast<unsigned>(cells[at].Mark);
        // Bit m of marks stands for mark value m. A shift by 32 or more is undefined, hence the
        // test; a negative mark turns into a huge unsigned value and also yields 0.
        uint64_t in = mark < 32 ? (marks >> mark) & 1u : 0u;
        found |= in << at;
    }
    return found;
}

uint64_t CellsOfKindOneByOne(const FieldCell* cells, int kind) {
    uint64_t found = 0;
    // The comparison is widened to 64 bits before the shift, as an int could not be shifted to the
    // cells from 32 on.
    for (int at = 0; at < 64; ++at) found |= static_cast<uint64_t>(cells[at].Kind == kind) << at;
    return found;
}

#if defined(__GNUC__) && defined(__x86_64__)
// Eight marks to a gather, one shift each: a shift by 32 or more (a mark outside 0..31, negatives
// too) gives 0, as the test of the loop above does.
__attribute__((target("avx2"))) uint64_t CellsMarkedEightWide(const FieldCell* cells, unsigned marks) {
    constexpr int Stride = static_cast<int>(sizeof(FieldCell));
    // Byte distances from the first cell's field to those of the next seven, used with scale 1, so
    // FieldCell may change size freely. Each gather reads 32 bits, so the field itself must stay
    // that wide.
    const __m256i offsets =
        _mm256_setr_epi32(0, Stride, 2 * Stride, 3 * Stride, 4 * Stride, 5 * Stride, 6 * Stride, 7 * Stride);
    const __m256i wanted = _mm256_set1_epi32(static_cast<int>(marks));
    uint64_t found = 0;
    for (int first = 0; first < 64; first += 8) {
        __m256i mark = _mm256_i32gather_epi32(&cells[first].Mark, offsets, 1);
        // The wanted bit ends up in the sign bit of its lane, the one bit that movemask collects.
        // With first = 16, lane 3 sets bit 19: row 2, column 3.
        __m256i in = _mm256_slli_epi32(_mm256_srlv_epi32(wanted, mark), 31);
        found |= static_cast<uint64_t>(static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(in))))
                 << first;
    }
    return found;
}

// The same for two sets of marks in one pass.
__attribute__((target("avx2"))) void CellsMarkedTwiceEightWide(const FieldCell* cells, unsigned first,
                                                               unsigned second, uint64_t& outFirst,
                                                               uint64_t& outSecond) {
    constexpr int Stride = static_cast<int>(sizeof(FieldCell));
    const __m256i offsets =
        _mm256_setr_epi32(0, Stride, 2 * Stride, 3 * Stride, 4 * Stride, 5 * Stride, 6 * Stride, 7 * Stride);
    const __m256i wantedFirst = _mm256_set1_epi32(static_cast<int>(first));
    const __m256i wantedSecond = _mm256_set1_epi32(static_cast<int>(second));
    uint64_t foundFirst = 0, foundSecond = 0;
    for (int at = 0; at < 64; at += 8) {
        // One gather serves both sets, as reading the scattered marks is the part they share.
        __m256i mark = _mm256_i32gather_epi32(&cells[at].Mark, offsets, 1);
        __m256i inFirst = _mm256_slli_epi32(_mm256_srlv_epi32(wantedFirst, mark), 31);
        __m256i inSecond = _mm256_slli_epi32(_mm256_srlv_epi32(wantedSecond, mark), 31);
        foundFirst |=
            static_cast<uint64_t>(static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(inFirst))))
            << at;
        foundSecond |=
            static_cast<uint64_t>(static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(inSecond))))
            << at;
    }
    outFirst = foundFirst;
    outSecond = foundSecond;
}

__attribute__((target("avx2"))) uint64_t CellsOfKindEightWide(const FieldCell* cells, int kind) {
    constexpr int Stride = static_cast<int>(sizeof(FieldCell));
    const __m256i offsets =
        _mm256_setr_epi32(0, Stride, 2 * Stride, 3 * Stride, 4 * Stride, 5 * Stride, 6 * Stride, 7 * Stride);
    const __m256i wanted = _mm256_set1_epi32(kind);
    uint64_t found = 0;
    for (int first = 0; first < 64; first += 8) {
        __m256i kinds = _mm256_i32gather_epi32(&cells[first].Kind, offsets, 1);
        // Equal lanes become all ones, so the sign bit is already set and no shift is needed
        // before movemask.
        __m256i same = _mm256_cmpeq_epi32(kinds, wanted);
        found |= static_cast<uint64_t>(static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(same))))
                 << first;
    }
    return found;
}

bool HasEightWideGathers() {
    // The processor is asked once, on the first call. The eight-wide functions may run only after
    // this check, since a processor without AVX2 cannot execute them.
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#endif

}  // namespace

uint64_t Field::CellsMarked(unsigned marks) const {
    // Held boards can answer for just these three sets of marks; other sets are scanned from the
    // cells even while the marks are held.
    if (HeldMarks.held) {
        if (marks == RemovingMarks) return HeldMarks.removing;
        if (marks == ChainMarks) return HeldMarks.chain;
        // The removing marks are the chain's and HitByBonus.
        if (marks == MarkBit(CellMark::HitByBonus)) return HeldMarks.removing & ~HeldMarks.chain;
    }
#if defined(__GNUC__) && defined(__x86_64__)
    if (HasEightWideGathers()) return CellsMarkedEightWide(&Cells[0][0], marks);
#endif
    return CellsMarkedOneByOne(&Cells[0][0], marks);
}

void Field::HoldMarks() {
    // Cleared first because the one-by-one path below goes through CellsMarked, which would
    // otherwise hand back the old boards instead of reading the cells.
    HeldMarks.held = false;
#if defined(__GNUC__) && defined(__x86_64__)
    if (HasEightWideGathers()) {
        CellsMarkedTwiceEightWide(&Cells[0][0], RemovingMarks, ChainMarks, HeldMarks.removing,
                                  HeldMarks.chain);
        HeldMarks.held = true;
        return;
    }
#endif
    HeldMarks.removing = CellsMarked(RemovingMarks);
    HeldMarks.chain = CellsMarked(ChainMarks);
    HeldMarks.held = true;
}

// The boards keep their old values, but CellsMarked reads the cells again from here on.
void Field::ReleaseMarks() {
    HeldMarks.held = false;
}

uint64_t Field::CellsOfKind(int kind) const {
#if defined(__GNUC__) && defined(__x86_64__)
    if (HasEightWideGathers()) return CellsOfKindEightWide(&Cells[0][0], kind);
#endif
    return CellsOfKindOneByOne(&Cells[0][0], kind);
}

// Lists the cells in row order, replacing what out held. When both flags are set, chainOnly wins.
void Field::CollectMarkedCells(bool chainOnly, bool previewOnly, CellList& out) const {
    out.clear();
    for (int r = 0; r < 8; ++r) {
        for (int c = 0; c < 8; ++c) {
            int mark = Cells[r][c].Mark;
            bool take;
            if (chainOnly)
                take = mark == CellMark::InChain || mark == CellMark::Detonated;
            else if (previewOnly)
                take = mark == CellMark::Preview;
            else
                take = Cells[r][c].IsMarked();
            if (take) out.emplace_back(r, c);
        }
    }
}

int Field::CountPlayableCells() const {
    int count = 0;
    for (const auto& row : Cells)
        for (const FieldCell& cell : row)
            if (cell.IsChip()) ++count;
    return count;
}

void Field::CountCellsByLayers(int out[4]) const {
    for (int i = 0; i < 4; ++i) out[i] = 0;
    for (const auto& row : Cells) {
        for (const FieldCell& cell : row) {
            if (cell.IsHole()) continue;
            // Index 0 counts the cells without layers. A cell with 4 layers or more falls in no
            // slot, though CountLayeredCells does count it, so the four sums can add up to less
            // than the number of cells that are not holes.
            if (cell.TileLayers >= 0 && cell.TileLayers < 4) ++out[cell.TileLayers];
        }
    }
}

// Holes never carry layers that count: a hole token keeps whatever layer value the cell had.
int Field::CountLayeredCells() const {
    int count = 0;
    for (const auto& row : Cells)
        for (const FieldCell& cell : row)
            if (!cell.IsHole() && cell.TileLayers > 0) ++count;
    return count;
}

bool Field::NoTileLayersLeft() const {
    return CountLayeredCells() == 0;
}

// Empty means that no cell passes IsChip; whatever else the cells hold does not matter.
bool Field::IsFieldEmpty() const {
    return CountPlayableCells() == 0;
}

// Stops at the first bonus found. CanApplyInGameAction relies on it to refuse DETONATE when there
// is nothing to set off.
bool Field::HasBonusTile() const {
    for (const auto& row : Cells)
        for (const FieldCell& cell : row)
            if (cell.Bonus != BonusType::None) return true;
    return false;
}
