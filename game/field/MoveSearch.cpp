#include <algorithm>
#include <cstdint>
#include <cstdlib>

#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#endif

#include "engine/core/Random.h"
#include "game/field/Field.h"
#include "game/field/GameplayParams.h"
#include "game/field/Level.h"

namespace {

bool IsMovable(const FieldCell& cell) {
    return cell.IsChip() && !cell.Obstacle;
}

// The kind of every movable cell, NoCell for the others, written over the last ones: true when
// none changed.
bool ReadMovableKindsOneByOne(const FieldCell* cells, int* kinds) {
    bool same = true;
    for (int at = 0; at < 64; ++at) {
        int kind = IsMovable(cells[at]) ? cells[at].Kind : static_cast<int>(ChipKind::NoCell);
        same &= kinds[at] == kind;
        kinds[at] = kind;
    }
    return same;
}

#if defined(__GNUC__) && defined(__x86_64__)
// Eight cells to a gather; obstacles: the field's bit board of the cells holding one.
__attribute__((target("avx2"))) bool ReadMovableKindsEightWide(const FieldCell* cells, uint64_t obstacles,
                                                               int* kinds) {
    constexpr int Stride = static_cast<int>(sizeof(FieldCell));
    const __m256i offsets =
        _mm256_setr_epi32(0, Stride, 2 * Stride, 3 * Stride, 4 * Stride, 5 * Stride, 6 * Stride, 7 * Stride);
    const __m256i laneBits = _mm256_setr_epi32(1, 2, 4, 8, 16, 32, 64, 128);
    const __m256i noCell = _mm256_set1_epi32(ChipKind::NoCell);
    const __m256i empty = _mm256_set1_epi32(ChipKind::Empty);
    int differ = 0;
    for (int first = 0; first < 64; first += 8) {
        __m256i kind = _mm256_i32gather_epi32(&cells[first].Kind, offsets, 1);
        __m256i held =
            _mm256_and_si256(_mm256_set1_epi32(static_cast<int>((obstacles >> first) & 0xff)), laneBits);
        __m256i still = _mm256_or_si256(
            _mm256_or_si256(_mm256_cmpeq_epi32(kind, empty), _mm256_cmpeq_epi32(kind, noCell)),
            _mm256_cmpgt_epi32(held, _mm256_setzero_si256()));
        kind = _mm256_blendv_epi8(kind, noCell, still);
        __m256i* at = reinterpret_cast<__m256i*>(kinds + first);
        __m256i last = _mm256_loadu_si256(at);
        differ |= ~_mm256_movemask_epi8(_mm256_cmpeq_epi32(kind, last));
        _mm256_storeu_si256(at, kind);
    }
    return differ == 0;
}

bool HasEightWideGathers() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#endif

bool ReadMovableKinds(const FieldCell* cells, uint64_t obstacles, int* kinds) {
#if defined(__GNUC__) && defined(__x86_64__)
    if (HasEightWideGathers()) return ReadMovableKindsEightWide(cells, obstacles, kinds);
#endif
    (void)obstacles;
    return ReadMovableKindsOneByOne(cells, kinds);
}

bool Touch(const CellPos& a, const CellPos& b) {
    return std::abs(a.row - b.row) <= 1 && std::abs(a.col - b.col) <= 1;
}

bool Contains(const CellList& list, const CellPos& pos) {
    return std::find(list.begin(), list.end(), pos) != list.end();
}

// Exact C(n, k), saturating far above any list that could be built.
uint64_t Binomial(int n, int k) {
    if (k < 0 || k > n) return 0;
    k = std::min(k, n - k);
    uint64_t result = 1;
    for (int i = 0; i < k; ++i) {
        result = result * static_cast<uint64_t>(n - i) / static_cast<uint64_t>(i + 1);
        if (result > (UINT64_C(1) << 40)) return UINT64_C(1) << 40;
    }
    return result;
}

// Steps a rising index list to the next k-subset of 0..n-1 in lexicographic order; false after the last.
bool NextCombination(int* indices, int k, int n) {
    int i = k - 1;
    while (i >= 0 && indices[i] == n - k + i) --i;
    if (i < 0) return false;
    ++indices[i];
    for (int j = i + 1; j < k; ++j) indices[j] = indices[j - 1] + 1;
    return true;
}

bool NextCombination(std::vector<int>& indices, int n) {
    return NextCombination(indices.data(), static_cast<int>(indices.size()), n);
}

// A cluster of wildcards among many small groups could ask for millions of combinations (and the
// memory for each): far more than any field needs to show that a chain exists or to pick a hint.
constexpr size_t MaxCombinationsPerWildcardGroup = 4096;
// Most combinations can be dropped (two groups reaching the wildcards across corners), so the kept
// count alone does not bound the walk: a few dozen groups would walk millions at every recompute.
constexpr size_t MaxCombinationStepsPerWildcardGroup = 16 * MaxCombinationsPerWildcardGroup;

constexpr uint64_t NotFirstColumn = ~UINT64_C(0x0101010101010101);
constexpr uint64_t NotLastColumn = ~UINT64_C(0x8080808080808080);

// The cells and their four neighbours along the rows and columns.
uint64_t DilateAlongSides(uint64_t cells) {
    return cells | (cells << 8) | (cells >> 8) | ((cells << 1) & NotFirstColumn) |
           ((cells >> 1) & NotLastColumn);
}

void AppendCells(uint64_t cells, CellList& out) {
    for (; cells; cells &= cells - 1) {
        int at = __builtin_ctzll(cells);
        out.emplace_back(at / 8, at % 8);
    }
}

std::vector<CellList> ListsOf(const uint64_t* boards, int count) {
    std::vector<CellList> lists(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) AppendCells(boards[i], lists[static_cast<size_t>(i)]);
    return lists;
}

}  // namespace

bool GroupsTouch(const CellList& a, const CellList& b) {
    for (const CellPos& p : a)
        for (const CellPos& q : b)
            if (Touch(p, q)) return true;
    return false;
}

bool GroupsTouchDiagonally(const CellList& a, const CellList& b) {
    bool touch = false;
    for (const CellPos& p : a) {
        for (const CellPos& q : b) {
            if (!Touch(p, q)) continue;
            if (p.row == q.row || p.col == q.col) return false;
            touch = true;
        }
    }
    return touch;
}

// Lexicographic k-subsets of 0..n-1; the count is the exact binomial.
std::vector<std::vector<int>> Combinations(int n, int k) {
    std::vector<std::vector<int>> result;
    if (k < 0 || k > n) return result;
    result.reserve(static_cast<size_t>(std::min<uint64_t>(Binomial(n, k), 4096)));
    std::vector<int> indices(static_cast<size_t>(k));
    for (int i = 0; i < k; ++i) indices[i] = i;
    do {
        result.push_back(indices);
    } while (NextCombination(indices, n));
    return result;
}

bool ChainValueGreater(const ChainCandidate& a, const ChainCandidate& b) {
    return a.value > b.value;
}

void Field::RecomputeMoves() {
    FindGroups();
    FindCandidateChains();
    KeepLongChains();
    EvaluateChains();
    MovesDirty = false;
}

void Field::FloodFill(CellList& stack, CellList& group, bool sameKind) {
    CellPos pos = stack.back();
    stack.pop_back();
    group.push_back(pos);
    int kind = Cells[pos.row][pos.col].Kind;
    for (int r = pos.row - 1; r <= pos.row + 1; ++r) {
        for (int c = pos.col - 1; c <= pos.col + 1; ++c) {
            const FieldCell* next = CellAt(r, c);
            if (!next || !IsMovable(*next) || (sameKind && next->Kind != kind)) continue;
            if (!Contains(group, CellPos(r, c))) stack.emplace_back(r, c);
        }
    }
}

bool Field::IsInGroup(const CellPos& pos) const {
    if (!pos.IsInside()) return false;
    uint64_t bit = UINT64_C(1) << (pos.row * 8 + pos.col);
    for (int i = 0; i < SearchInput.groupCount; ++i)
        if (SearchInput.groups[i] & bit) return true;
    return false;
}

bool Field::IsInWildcardGroup(const CellPos& pos) const {
    if (!pos.IsInside()) return false;
    uint64_t bit = UINT64_C(1) << (pos.row * 8 + pos.col);
    for (int i = 0; i < SearchInput.wildcardGroupCount; ++i)
        if (SearchInput.wildcardGroups[i] & bit) return true;
    return false;
}

std::vector<CellList> Field::Groups() const {
    return ListsOf(SearchInput.groups, SearchInput.groupCount);
}

std::vector<CellList> Field::WildcardGroups() const {
    return ListsOf(SearchInput.wildcardGroups, SearchInput.wildcardGroupCount);
}

void Field::CandidateChainCells(size_t index, CellList& out) const {
    const SearchChain& chain = SearchInput.chains[index];
    const uint64_t* parts = SearchInput.chainParts.data() + chain.first;
    // Sized once and written in place: the candidates are copied out at every search.
    out.resize(chain.size);
    CellPos* cell = out.data();
    for (int part = 0; part < chain.parts; ++part) {
        for (uint64_t rest = parts[part]; rest; rest &= rest - 1) {
            int at = __builtin_ctzll(rest);
            *cell++ = CellPos(at / 8, at % 8);
        }
    }
}

std::vector<CellList> Field::CandidateChains() const {
    std::vector<CellList> lists(CandidateChainCount());
    for (size_t i = 0; i < lists.size(); ++i) CandidateChainCells(i, lists[i]);
    return lists;
}

// Same-kind 8-connected regions of movable cells; wildcards group only with wildcards. Each
// group lists its cells in row order, the groups come in the row order of their first cell.
// The regions grow on a bit board: a few shifts per step instead of a list search per cell.
void Field::FindGroups() {
    // The regions depend on the movable cells' kinds alone: when none changed since the last
    // search (a bonus landed, say), the regions found then still hold.
    KnowObstacleCells();
    bool same = ReadMovableKinds(&Cells[0][0], ObstacleCells, SearchInput.kinds);
    if (same && SearchInput.known) return;
    SearchInput.known = true;
    ++SearchInput.regions;
    // The colours have their own places; any other kind (wildcards) gets one after them, in the
    // order the cells first show it.
    constexpr int MaxKinds = MaxChipColours + 64;
    int kinds[MaxKinds];
    uint64_t kindCells[MaxKinds];
    for (int k = 0; k < MaxChipColours; ++k) {
        kinds[k] = k;
        kindCells[k] = 0;
    }
    int kindCount = MaxChipColours;
    uint64_t movable = 0;
    int cellSlot[64];
    for (int at = 0; at < 64; ++at) {
        int kind = SearchInput.kinds[at];
        if (kind == ChipKind::NoCell) continue;
        int k = kind;
        if (static_cast<unsigned>(kind) >= static_cast<unsigned>(MaxChipColours)) {
            k = MaxChipColours;
            while (k < kindCount && kinds[k] != kind) ++k;
            if (k == kindCount) {
                kinds[kindCount] = kind;
                kindCells[kindCount++] = 0;
            }
        }
        cellSlot[at] = k;
        kindCells[k] |= UINT64_C(1) << at;
        movable |= UINT64_C(1) << at;
    }
    int groups = 0, wildcardGroups = 0;
    for (uint64_t rest = movable; rest;) {
        uint64_t bit = rest & (~rest + 1);
        int k = cellSlot[__builtin_ctzll(rest)];
        uint64_t member = bit;
        for (;;) {
            uint64_t grown = DilateCells(member) & kindCells[k];
            if (grown == member) break;
            member = grown;
        }
        rest &= ~member;
        if (kinds[k] == ChipKind::Wildcard)
            SearchInput.wildcardGroups[wildcardGroups++] = member;
        else
            SearchInput.groups[groups++] = member;
    }
    SearchInput.groupCount = groups;
    SearchInput.wildcardGroupCount = wildcardGroups;
}

size_t CombinationSteps = 0;

void Field::FindCandidateChains() {
    // The chains depend on the regions alone.
    if (SearchInput.chainsKnown && SearchInput.chainsFrom == SearchInput.regions) {
        CombinationSteps = SearchInput.combinationSteps;
        return;
    }
    CombinationSteps = 0;
    // Cleared, not freed: after a few searches the lists have all the room the field needs.
    std::vector<SearchChain>& chains = SearchInput.chains;
    std::vector<uint64_t>& parts = SearchInput.chainParts;
    chains.clear();
    parts.clear();
    const uint64_t* groups = SearchInput.groups;
    auto begin = [&]() {
        SearchChain chain;
        chain.first = static_cast<uint32_t>(parts.size());
        chains.push_back(chain);
    };
    auto add = [&](uint64_t cells) {
        parts.push_back(cells);
        SearchChain& chain = chains.back();
        ++chain.parts;
        chain.size = static_cast<uint8_t>(chain.size + CountCells(cells));
    };
    for (int w = 0; w < SearchInput.wildcardGroupCount; ++w) {
        uint64_t wildcards = SearchInput.wildcardGroups[w];
        uint64_t around = DilateCells(wildcards), sides = DilateAlongSides(wildcards);
        // The regions the wildcards touch, in their order, and whether each reaches them only
        // across a corner.
        int touching[64];
        int cornerOnly[64];
        int count = 0;
        for (int g = 0; g < SearchInput.groupCount; ++g) {
            if (!(groups[g] & around)) continue;
            touching[count] = g;
            cornerOnly[count] = (groups[g] & sides) ? 0 : 1;
            ++count;
        }
        if (count == 0) continue;
        int pick = CountCells(wildcards) + 1;
        if (count <= pick) {
            begin();
            add(wildcards);
            for (int i = 0; i < count; ++i) add(groups[touching[i]]);
            continue;
        }
        // The combinations of Combinations (count, pick), in its order, taken one at a time; one
        // that holds more than one region reaching the wildcards only across a corner is dropped.
        int combination[64];
        for (int i = 0; i < pick; ++i) combination[i] = i;
        size_t kept = 0, steps = 0;
        do {
            ++steps;
            int corners = 0;
            for (int i = 0; i < pick; ++i) corners += cornerOnly[combination[i]];
            if (corners > 1) continue;
            begin();
            add(wildcards);
            for (int i = 0; i < pick; ++i) add(groups[touching[combination[i]]]);
            ++kept;
        } while (kept < MaxCombinationsPerWildcardGroup && steps < MaxCombinationStepsPerWildcardGroup &&
                 NextCombination(combination, pick, count));
        CombinationSteps += steps;
    }
    for (int g = 0; g < SearchInput.groupCount; ++g) {
        begin();
        add(groups[g]);
    }
    SearchInput.chainsKnown = true;
    SearchInput.chainsFrom = SearchInput.regions;
    SearchInput.combinationSteps = CombinationSteps;
}

// The candidates keep their memory as the lists do; the sort only swaps them around.
void Field::KeepLongChains() {
    size_t count = 0;
    for (size_t index = 0; index < SearchInput.chains.size(); ++index) {
        if (SearchInput.chains[index].size < 3) continue;
        if (count == Candidates.size()) {
            if (SpareCandidates.empty()) {
                Candidates.emplace_back();
                Candidates.back().cells.reserve(64);
            } else {
                Candidates.push_back(std::move(SpareCandidates.back()));
                SpareCandidates.pop_back();
            }
        }
        ChainCandidate& candidate = Candidates[count++];
        CandidateChainCells(index, candidate.cells);
        candidate.value = 0;
    }
    while (Candidates.size() > count) {
        Candidates.back().cells.clear();
        SpareCandidates.push_back(std::move(Candidates.back()));
        Candidates.pop_back();
    }
}

namespace {

// A stable merge sort, best value first, through a scratch list that keeps its size: the
// library's stable sort takes a buffer from the heap at every call. Swaps move the lists'
// memory around without freeing any.
void StableSortByValue(std::vector<ChainCandidate>& items, std::vector<ChainCandidate>& scratch) {
    size_t n = items.size();
    if (n < 2) return;
    // A short list (the usual few candidates) by insertion, which keeps equal values in order too.
    if (n <= 16) {
        for (size_t i = 1; i < n; ++i)
            for (size_t j = i; j > 0 && ChainValueGreater(items[j], items[j - 1]); --j)
                std::swap(items[j], items[j - 1]);
        return;
    }
    if (scratch.size() < n) scratch.resize(n);
    std::vector<ChainCandidate>* from = &items;
    std::vector<ChainCandidate>* to = &scratch;
    for (size_t width = 1; width < n; width *= 2) {
        for (size_t lo = 0; lo < n; lo += 2 * width) {
            size_t mid = std::min(lo + width, n), hi = std::min(lo + 2 * width, n);
            size_t i = lo, j = mid, k = lo;
            while (i < mid && j < hi)
                std::swap((*to)[k++], (*from)[ChainValueGreater((*from)[j], (*from)[i]) ? j++ : i++]);
            while (i < mid) std::swap((*to)[k++], (*from)[i++]);
            while (j < hi) std::swap((*to)[k++], (*from)[j++]);
        }
        std::swap(from, to);
    }
    if (from != &items)
        for (size_t i = 0; i < n; ++i) std::swap(items[i], scratch[i]);
}

}  // namespace

// The worth of drawing a chain: its length bonus over the plain tile score, and in tile-layer
// levels every layered cell it clears.
void Field::EvaluateChains() {
    int perTile = Gameplay.ScorePerTile.ValueOr(519);
    bool layers = LevelInstance.Mode == LevelMode::TileLayers;
    // The score of a length, worked out once per search (a chain never holds more than 64 cells).
    long long lengthScores[65];
    bool scored[65] = {};
    for (ChainCandidate& candidate : Candidates) {
        int length = static_cast<int>(candidate.cells.size());
        int layered = 0;
        if (layers)
            for (const CellPos& pos : candidate.cells)
                if (const FieldCell* cell = CellAt(pos))
                    if (!cell->IsHole() && cell->TileLayers > 0) layered += 5000;
        long long value;
        if (length <= 64) {
            if (!scored[length]) {
                lengthScores[length] = ChainScore(length, length);
                scored[length] = true;
            }
            value = lengthScores[length];
        } else {
            value = ChainScore(length, length);
        }
        value -= static_cast<long long>(length) * perTile;
        candidate.value = ClampedScoreSum(layered, value);
    }
    // Valuing marks each candidate for preview and clears the selection after it.
    if (!Candidates.empty()) ClearSelection();
    StableSortByValue(Candidates, SortScratch);
}

void Field::PickHint() {
    int count = static_cast<int>(Candidates.size());
    if (count <= 1) {
        HintIndex = count - 1;
        return;
    }
    // A pool below one (a negative percentage) would divide by zero: the best one then.
    int pool = std::max(count * HintPoolPercent / 100 + 1, 1);
    HintIndex = Rand() % pool;
}

bool Field::IsHintCell(const CellPos& pos) const {
    if (HintIndex < 0 || HintIndex >= static_cast<int>(Candidates.size())) return false;
    return Contains(Candidates[HintIndex].cells, pos);
}

bool Field::CheckNoMoves(bool enter) {
    if (!Candidates.empty() || !LevelInstance.HasScoreOrCutGoal()) return false;
    if (enter) EnterState(FieldState::NoMoves, StateDuration(FieldState::NoMoves));
    return true;
}
