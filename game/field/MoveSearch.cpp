#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "engine/core/Random.h"
#include "game/field/Field.h"
#include "game/field/GameplayParams.h"
#include "game/field/Level.h"

namespace {

bool IsMovable(const FieldCell& cell) {
    return cell.IsChip() && !cell.Obstacle;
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
bool NextCombination(std::vector<int>& indices, int n) {
    int k = static_cast<int>(indices.size());
    int i = k - 1;
    while (i >= 0 && indices[i] == n - k + i) --i;
    if (i < 0) return false;
    ++indices[i];
    for (int j = i + 1; j < k; ++j) indices[j] = indices[j - 1] + 1;
    return true;
}

// A cluster of wildcards among many small groups could ask for millions of combinations (and the
// memory for each): far more than any field needs to show that a chain exists or to pick a hint.
constexpr size_t MaxCombinationsPerWildcardGroup = 4096;
// Most combinations can be dropped (two groups reaching the wildcards across corners), so the kept
// count alone does not bound the walk: a few dozen groups would walk millions at every recompute.
constexpr size_t MaxCombinationStepsPerWildcardGroup = 16 * MaxCombinationsPerWildcardGroup;

// The chosen groups, after the wildcards; dropped when more than one of them reaches the
// wildcards only across a corner.
bool AppendCandidate(const CellList& wildcards, const std::vector<const CellList*>& groups, CellList& out) {
    int diagonal = 0;
    out = wildcards;
    for (const CellList* group : groups) {
        if (GroupsTouchDiagonally(wildcards, *group) && ++diagonal > 1) return false;
        out.insert(out.end(), group->begin(), group->end());
    }
    return true;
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
    for (const CellList& group : Groups)
        if (Contains(group, pos)) return true;
    return false;
}

bool Field::IsInWildcardGroup(const CellPos& pos) const {
    for (const CellList& group : WildcardGroups)
        if (Contains(group, pos)) return true;
    return false;
}

// The lists of the search keep their memory from one search to the next: the list at a place
// already used is emptied and filled again in place, a new place takes a list from the spare pile
// (or a new list with the room of a whole field), and the places left over go back to the pile.
// Every list has room for the field's 64 cells, so once the piles have grown to what the field
// needs, the search allocates nothing.
CellList& Field::ListAt(std::vector<CellList>& lists, std::vector<CellList>& spare, size_t index) {
    if (index < lists.size()) {
        lists[index].clear();
        return lists[index];
    }
    if (spare.empty()) {
        lists.emplace_back();
        lists.back().reserve(64);
    } else {
        lists.push_back(std::move(spare.back()));
        spare.pop_back();
    }
    return lists.back();
}

namespace {

// A copy into a list that already has the room (every list of the search has room for the whole
// field): most lists hold one or two cells, for which the library's copy costs more than the cells.
void CopyCells(const CellList& from, CellList& to) {
    to.clear();
    for (const CellPos& pos : from) to.push_back(pos);
}

}  // namespace

void Field::KeepLists(std::vector<CellList>& lists, std::vector<CellList>& spare, size_t count) {
    while (lists.size() > count) {
        lists.back().clear();
        spare.push_back(std::move(lists.back()));
        lists.pop_back();
    }
}

namespace {

constexpr uint64_t NotFirstColumn = ~UINT64_C(0x0101010101010101);
constexpr uint64_t NotLastColumn = ~UINT64_C(0x8080808080808080);

// The cells of an 8 x 8 board (bit row * 8 + col) and their eight neighbours.
uint64_t Dilate(uint64_t cells) {
    uint64_t rows = cells | (cells << 8) | (cells >> 8);
    return rows | ((rows << 1) & NotFirstColumn) | ((rows >> 1) & NotLastColumn);
}

}  // namespace

// Same-kind 8-connected regions of movable cells; wildcards group only with wildcards. Each
// group lists its cells in row order, the groups come in the row order of their first cell.
// The regions grow on a bit board: a few shifts per step instead of a list search per cell.
void Field::FindGroups() {
    // The colours have their own places; any other kind (wildcards) gets one after them.
    constexpr int MaxKinds = MaxChipColours + 64;
    int kinds[MaxKinds];
    uint64_t kindCells[MaxKinds];
    for (int k = 0; k < MaxChipColours; ++k) {
        kinds[k] = k;
        kindCells[k] = 0;
    }
    int kindCount = MaxChipColours;
    uint64_t movable = 0;
    const FieldCell* cells = &Cells[0][0];
    // The regions depend on the movable cells' kinds alone: when none changed since the last
    // search (a bonus landed, say), the regions found then still hold.
    bool same = SearchInput.known;
    for (int at = 0; at < 64; ++at) {
        int kind = IsMovable(cells[at]) ? cells[at].Kind : static_cast<int>(ChipKind::NoCell);
        same &= SearchInput.kinds[at] == kind;
        SearchInput.kinds[at] = kind;
        if (kind == ChipKind::NoCell) continue;
        int k = kind;
        if (!cells[at].IsColour()) {
            k = MaxChipColours;
            while (k < kindCount && kinds[k] != kind) ++k;
            if (k == kindCount) {
                kinds[kindCount] = kind;
                kindCells[kindCount++] = 0;
            }
        }
        kindCells[k] |= UINT64_C(1) << at;
        movable |= UINT64_C(1) << at;
    }
    if (same) return;
    SearchInput.known = true;
    ++SearchInput.regions;
    size_t groups = 0, wildcardGroups = 0;
    for (uint64_t rest = movable; rest;) {
        uint64_t bit = rest & (~rest + 1);
        const FieldCell& first = cells[__builtin_ctzll(rest)];
        int k = first.Kind;
        if (!first.IsColour()) {
            k = MaxChipColours;
            while (kinds[k] != first.Kind) ++k;
        }
        uint64_t member = bit;
        for (;;) {
            uint64_t grown = Dilate(member) & kindCells[k];
            if (grown == member) break;
            member = grown;
        }
        rest &= ~member;
        CellList& group = kinds[k] == ChipKind::Wildcard
                              ? ListAt(WildcardGroups, SpareLists.wildcardGroups, wildcardGroups++)
                              : ListAt(Groups, SpareLists.groups, groups++);
        for (uint64_t cell = member; cell; cell &= cell - 1) {
            int at = __builtin_ctzll(cell);
            group.emplace_back(at / 8, at % 8);
        }
    }
    KeepLists(Groups, SpareLists.groups, groups);
    KeepLists(WildcardGroups, SpareLists.wildcardGroups, wildcardGroups);
}

size_t CombinationSteps = 0;

void Field::FindCandidateChains() {
    // The chains depend on the regions alone.
    if (SearchInput.chainsKnown && SearchInput.chainsFrom == SearchInput.regions) {
        CombinationSteps = SearchInput.combinationSteps;
        return;
    }
    size_t chains = 0;
    CombinationSteps = 0;
    // Kept between searches with their memory, like the lists.
    std::vector<const CellList*>& touching = SearchScratch.touching;
    std::vector<const CellList*>& chosen = SearchScratch.chosen;
    std::vector<int>& combination = SearchScratch.combination;
    CellList& candidate = SearchScratch.candidate;
    for (const CellList& wildcards : WildcardGroups) {
        touching.clear();
        for (const CellList& group : Groups)
            if (GroupsTouch(wildcards, group)) touching.push_back(&group);
        if (touching.empty()) continue;
        int pick = static_cast<int>(wildcards.size()) + 1;
        if (static_cast<int>(touching.size()) <= pick) {
            chosen.clear();
            AppendCandidate(wildcards, chosen, candidate);
            for (const CellList* group : touching)
                candidate.insert(candidate.end(), group->begin(), group->end());
            ListAt(CandidateChains, SpareLists.chains, chains++) = candidate;
            continue;
        }
        // The combinations of Combinations (|T|, pick), in its order, taken one at a time.
        combination.resize(static_cast<size_t>(pick));
        for (int i = 0; i < pick; ++i) combination[i] = i;
        size_t kept = 0, steps = 0;
        do {
            ++steps;
            chosen.clear();
            for (int index : combination) chosen.push_back(touching[index]);
            if (AppendCandidate(wildcards, chosen, candidate)) {
                ListAt(CandidateChains, SpareLists.chains, chains++) = candidate;
                ++kept;
            }
        } while (kept < MaxCombinationsPerWildcardGroup && steps < MaxCombinationStepsPerWildcardGroup &&
                 NextCombination(combination, static_cast<int>(touching.size())));
        CombinationSteps += steps;
    }
    for (const CellList& group : Groups)
        CopyCells(group, ListAt(CandidateChains, SpareLists.chains, chains++));
    KeepLists(CandidateChains, SpareLists.chains, chains);
    SearchInput.chainsKnown = true;
    SearchInput.chainsFrom = SearchInput.regions;
    SearchInput.combinationSteps = CombinationSteps;
}

// The candidates keep their memory as the lists do; the sort only swaps them around.
void Field::KeepLongChains() {
    size_t count = 0;
    for (const CellList& chain : CandidateChains) {
        if (chain.size() < 3) continue;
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
        CopyCells(chain, candidate.cells);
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
