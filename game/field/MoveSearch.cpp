#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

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

bool HasEightWideInts() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#endif

// The cells of each colour (boards[0 .. MaxChipColours - 1]) from the kinds of the cells, and
// the movable cells of any other kind (returned); NoCell is neither.
uint64_t ColourBoardsOneByOne(const int* kinds, uint64_t* boards) {
    for (int k = 0; k < MaxChipColours; ++k) boards[k] = 0;
    uint64_t others = 0;
    for (int at = 0; at < 64; ++at) {
        int kind = kinds[at];
        if (kind == ChipKind::NoCell) continue;
        if (static_cast<unsigned>(kind) < static_cast<unsigned>(MaxChipColours))
            boards[kind] |= UINT64_C(1) << at;
        else
            others |= UINT64_C(1) << at;
    }
    return others;
}

#if defined(__GNUC__) && defined(__x86_64__)
// Eight kinds to a compare, each colour's board kept apart: no board waits on the one before.
__attribute__((target("avx2"))) uint64_t ColourBoardsEightWide(const int* kinds, uint64_t* boards) {
    uint64_t found[MaxChipColours] = {};
    uint64_t listed = 0, holes = 0;
    const __m256i noCell = _mm256_set1_epi32(ChipKind::NoCell);
    for (int first = 0; first < 64; first += 8) {
        __m256i kind = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(kinds + first));
        for (int k = 0; k < MaxChipColours; ++k) {
            __m256i is = _mm256_cmpeq_epi32(kind, _mm256_set1_epi32(k));
            uint64_t cells = static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(is)));
            found[k] |= cells << first;
            listed |= cells << first;
        }
        __m256i hole = _mm256_cmpeq_epi32(kind, noCell);
        holes |= static_cast<uint64_t>(static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(hole))))
                 << first;
    }
    for (int k = 0; k < MaxChipColours; ++k) boards[k] = found[k];
    return ~(listed | holes);
}
#endif

uint64_t ColourBoards(const int* kinds, uint64_t* boards) {
#if defined(__GNUC__) && defined(__x86_64__)
    if (HasEightWideInts()) return ColourBoardsEightWide(kinds, boards);
#endif
    return ColourBoardsOneByOne(kinds, boards);
}

bool ReadMovableKinds(const FieldCell* cells, uint64_t obstacles, int* kinds) {
#if defined(__GNUC__) && defined(__x86_64__)
    if (HasEightWideInts()) return ReadMovableKindsEightWide(cells, obstacles, kinds);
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
    SearchMoves();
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

namespace {

// The cells of the boards in turn, each board's in row order, written over the list's old cells:
// the list is only lengthened or shortened by the difference.
void WriteCells(const uint64_t* boards, int count, CellList& out) {
    int size = 0;
    for (int board = 0; board < count; ++board) size += CountCells(boards[board]);
    out.resize(static_cast<size_t>(size));
    CellPos* cell = out.data();
    for (int board = 0; board < count; ++board) {
        for (uint64_t rest = boards[board]; rest; rest &= rest - 1) {
            int at = __builtin_ctzll(rest);
            *cell++ = CellPos(at / 8, at % 8);
        }
    }
}

}  // namespace

int Field::CandidateChainSize(size_t index) const {
    size_t joined = SearchInput.chains.size();
    if (index < joined) return SearchInput.chains[index].size;
    return SearchInput.groupSizes[index - joined];
}

void Field::CountCandidateChainLengths(int lengths[9]) const {
    for (int n = 0; n < 9; ++n) lengths[n] = SearchInput.chainLengths[n];
}

void Field::CandidateChainCells(size_t index, CellList& out) const {
    size_t joined = SearchInput.chains.size();
    if (index >= joined) {
        WriteCells(&SearchInput.groups[index - joined], 1, out);
        return;
    }
    const SearchChain& chain = SearchInput.chains[index];
    WriteCells(SearchInput.chainParts.data() + chain.first, chain.parts, out);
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
    for (int k = 0; k < MaxChipColours; ++k) kinds[k] = k;
    uint64_t others = ColourBoards(SearchInput.kinds, kindCells);
    uint64_t movable = others;
    for (int k = 0; k < MaxChipColours; ++k) movable |= kindCells[k];
    int kindCount = MaxChipColours;
    for (uint64_t rest = others; rest; rest &= rest - 1) {
        int at = __builtin_ctzll(rest);
        int kind = SearchInput.kinds[at];
        int k = MaxChipColours;
        while (k < kindCount && kinds[k] != kind) ++k;
        if (k == kindCount) {
            kinds[kindCount] = kind;
            kindCells[kindCount++] = 0;
        }
        kindCells[k] |= UINT64_C(1) << at;
    }
    int groups = 0, wildcardGroups = 0;
    for (uint64_t rest = movable; rest;) {
        uint64_t bit = rest & (~rest + 1);
        int k = SearchInput.kinds[__builtin_ctzll(rest)];
        if (static_cast<unsigned>(k) >= static_cast<unsigned>(MaxChipColours)) {
            int kind = k;
            k = MaxChipColours;
            while (kinds[k] != kind) ++k;
        }
        // Two steps before the first test: most regions lie within one step of their first cell,
        // so the loop is seldom entered and its test seldom guessed wrong.
        uint64_t same = kindCells[k];
        uint64_t member = DilateCells(bit) & same;
        uint64_t grown = DilateCells(member) & same;
        while (grown != member) {
            member = grown;
            grown = DilateCells(member) & same;
        }
        rest &= ~member;
        if (kinds[k] == ChipKind::Wildcard) {
            SearchInput.wildcardGroups[wildcardGroups++] = member;
        } else {
            SearchInput.groupSizes[groups] = static_cast<uint8_t>(CountCells(member));
            SearchInput.groups[groups++] = member;
        }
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
    int* lengths = SearchInput.chainLengths;
    for (int n = 0; n < 9; ++n) lengths[n] = 0;
    for (const SearchChain& chain : chains) ++lengths[std::min<int>(chain.size, 8)];
    for (int g = 0; g < SearchInput.groupCount; ++g) ++lengths[std::min<int>(SearchInput.groupSizes[g], 8)];
    SearchInput.chainsKnown = true;
    SearchInput.chainsFrom = SearchInput.regions;
    SearchInput.combinationSteps = CombinationSteps;
}

// The candidates keep their memory as the lists do; the sort only swaps them around.
void Field::KeepLongChains() {
    size_t count = 0;
    auto next = [&]() -> ChainCandidate& {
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
        candidate.value = 0;
        return candidate;
    };
    for (const SearchChain& chain : SearchInput.chains)
        if (chain.size >= 3)
            WriteCells(SearchInput.chainParts.data() + chain.first, chain.parts, next().cells);
    for (int g = 0; g < SearchInput.groupCount; ++g)
        if (SearchInput.groupSizes[g] >= 3) WriteCells(&SearchInput.groups[g], 1, next().cells);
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
// ChainScore (length, length) reads the tile score and the length's multiplier alone: while both
// are what they were, the score is too.
long long Field::LengthScore(int length, int perTile) {
    float multiplier = SelectedTilesMultiplierFor(length);
    auto& kept = KeptLengthScores[length];
    if (!kept.known || kept.perTile != perTile ||
        std::memcmp(&kept.multiplier, &multiplier, sizeof multiplier) != 0) {
        kept.score = ChainScore(length, length);
        kept.perTile = perTile;
        kept.multiplier = multiplier;
        kept.known = true;
    }
    return kept.score;
}

bool Field::ValueCandidates() {
    int perTile = Gameplay.ScorePerTile.ValueOr(519);
    bool layers = LevelInstance.Mode == LevelMode::TileLayers;
    // The score of a length, worked out once per search (a chain never holds more than 64 cells).
    long long lengthScores[65];
    bool scored[65] = {};
    bool same = true;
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
                lengthScores[length] = LengthScore(length, perTile);
                scored[length] = true;
            }
            value = lengthScores[length];
        } else {
            value = ChainScore(length, length);
        }
        value -= static_cast<long long>(length) * perTile;
        int worth = ClampedScoreSum(layered, value);
        same &= candidate.value == worth;
        candidate.value = worth;
    }
    return same;
}

void Field::EvaluateChains() {
    ValueCandidates();
    // Valuing marks each candidate for preview and clears the selection after it.
    if (!Candidates.empty()) ClearSelection();
    StableSortByValue(Candidates, SortScratch);
}

uint64_t Field::CandidatesCheck() const {
    // Two running sums over every part (the second sums the first, so the order counts too):
    // adds alone, a few for each cell.
    uint64_t sum = reinterpret_cast<uintptr_t>(Candidates.data()) ^ (Candidates.size() << 48);
    uint64_t sums = 0;
    for (const ChainCandidate& candidate : Candidates) {
        sum += reinterpret_cast<uintptr_t>(candidate.cells.data()) ^ (candidate.cells.size() << 48);
        sums += sum;
        sum += static_cast<uint32_t>(candidate.value);
        sums += sum;
        for (const CellPos& pos : candidate.cells) {
            sum +=
                static_cast<uint64_t>(static_cast<uint32_t>(pos.row)) << 32 | static_cast<uint32_t>(pos.col);
            sums += sum;
        }
    }
    return sum ^ (sums * UINT64_C(0x9e3779b97f4a7c15));
}

// When the chains are those the candidates were made from, and the candidates are as that search
// left them, the candidates made again would be the same lists in the same order: only their
// values are worked out again, and when one changed (a tile layer broke) they are made anew.
void Field::SearchMoves() {
    FindGroups();
    FindCandidateChains();
    bool kept = SearchInput.candidatesKnown && SearchInput.candidatesFrom == SearchInput.chainsFrom &&
                SearchInput.candidatesCheck == CandidatesCheck();
    if (kept && ValueCandidates()) {
        if (!Candidates.empty()) ClearSelection();
        return;
    }
    KeepLongChains();
    EvaluateChains();
    SearchInput.candidatesKnown = true;
    SearchInput.candidatesFrom = SearchInput.chainsFrom;
    SearchInput.candidatesCheck = CandidatesCheck();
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
