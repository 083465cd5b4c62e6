#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "engine/core/Random.h"
#include "game/match/Field.h"
#include "game/match/GameplayParams.h"
#include "game/match/Level.h"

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

void SortUnique(CellList& group) {
    std::sort(group.begin(), group.end(), CellPosLess);
    group.erase(std::unique(group.begin(), group.end()), group.end());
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

// Same-kind 8-connected regions of movable cells; wildcards group only with wildcards.
void Field::FindGroups() {
    Groups.clear();
    WildcardGroups.clear();
    bool grouped[8][8] = {};
    for (int r = 0; r < 8; ++r) {
        for (int c = 0; c < 8; ++c) {
            if (grouped[r][c] || !IsMovable(Cells[r][c])) continue;
            CellList stack{CellPos(r, c)}, group;
            while (!stack.empty()) FloodFill(stack, group, true);
            SortUnique(group);
            for (const CellPos& pos : group) grouped[pos.row][pos.col] = true;
            if (Cells[group.front().row][group.front().col].Kind == ChipKind::Wildcard)
                WildcardGroups.push_back(group);
            else
                Groups.push_back(group);
        }
    }
}

size_t CombinationSteps = 0;

void Field::FindCandidateChains() {
    CandidateChains.clear();
    CombinationSteps = 0;
    for (const CellList& wildcards : WildcardGroups) {
        std::vector<const CellList*> touching;
        for (const CellList& group : Groups)
            if (GroupsTouch(wildcards, group)) touching.push_back(&group);
        if (touching.empty()) continue;
        int pick = static_cast<int>(wildcards.size()) + 1;
        CellList candidate;
        if (static_cast<int>(touching.size()) <= pick) {
            AppendCandidate(wildcards, {}, candidate);
            for (const CellList* group : touching)
                candidate.insert(candidate.end(), group->begin(), group->end());
            CandidateChains.push_back(candidate);
            continue;
        }
        // The combinations of Combinations (|T|, pick), in its order, taken one at a time.
        std::vector<int> combination(static_cast<size_t>(pick));
        for (int i = 0; i < pick; ++i) combination[i] = i;
        size_t kept = 0, steps = 0;
        std::vector<const CellList*> chosen;
        do {
            ++steps;
            chosen.clear();
            for (int index : combination) chosen.push_back(touching[index]);
            if (AppendCandidate(wildcards, chosen, candidate)) {
                CandidateChains.push_back(candidate);
                ++kept;
            }
        } while (kept < MaxCombinationsPerWildcardGroup && steps < MaxCombinationStepsPerWildcardGroup &&
                 NextCombination(combination, static_cast<int>(touching.size())));
        CombinationSteps += steps;
    }
    CandidateChains.insert(CandidateChains.end(), Groups.begin(), Groups.end());
}

void Field::KeepLongChains() {
    Candidates.clear();
    for (const CellList& chain : CandidateChains)
        if (chain.size() >= 3) Candidates.push_back(ChainCandidate{chain, 0});
}

// The worth of drawing a chain: its length bonus over the plain tile score, and in tile-layer
// levels every layered cell it clears.
void Field::EvaluateChains() {
    int perTile = Gameplay.ScorePerTile.ValueOr(519);
    bool layers = LevelInstance.Mode == LevelMode::TileLayers;
    for (ChainCandidate& candidate : Candidates) {
        int length = static_cast<int>(candidate.cells.size());
        int layered = 0;
        if (layers)
            for (const CellPos& pos : candidate.cells)
                if (const FieldCell* cell = CellAt(pos))
                    if (!cell->IsHole() && cell->TileLayers > 0) layered += 5000;
        long long value =
            static_cast<long long>(ChainScore(length, length)) - static_cast<long long>(length) * perTile;
        candidate.value = ClampedScoreSum(layered, value);
    }
    // Valuing marks each candidate for preview and clears the selection after it.
    if (!Candidates.empty()) ClearSelection();
    std::stable_sort(Candidates.begin(), Candidates.end(), ChainValueGreater);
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
