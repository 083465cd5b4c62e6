/*
 * Builds small 8 by 8 grids from text rows and checks how the field finds chains on them, values
 * them, picks a hint and shuffles. A test writes its rows, Start turns them into a level, and
 * RecomputeMoves fills Candidates from CandidateChains, which lists the chains joined by wildcards
 * first and the plain colour groups after them. PickHint chooses from Candidates, so that list has
 * to be filled before it runs. The shuffle tests look at two separate conditions, a possible
 * triple and room for it, and at the limit on attempts.
 */
#include <algorithm>
#include <cstdlib>
#include <new>
#include <set>

#include "tests/game/field/AllocationCount.h"
#include "tests/game/field/MatchTestSupport.h"

namespace {

// Nine equally weighted colours let each digit from 1 to 9 in a row name its own colour, stored as
// Kind 0 to 8. With a shorter Subset the higher digits would turn into random colours.
std::string KeysFor(int mode) {
    return "Mode = " + std::to_string(mode) +
           "\nSubset = a, b, c, d, e, f, g, h, i\nRandom = 1, 1, 1, 1, 1, 1, 1, 1, 1\nFullMoves = 5";
}

// With a hole in every cell a test overwrites just the rows it needs, and no stray chip can join a
// chain.
std::vector<std::string> Holes() {
    return std::vector<std::string>(8, "- - - - - - - -");
}

// Multiplying before dividing keeps the integer division exact, because after step i the result is
// C(n - k + i, i). For C(4, 2) it goes 1 * 3 / 1 = 3, then 3 * 4 / 2 = 6.
uint64_t Binomial(int n, int k) {
    uint64_t result = 1;
    for (int i = 1; i <= k; ++i)
        result = result * static_cast<uint64_t>(n - k + i) / static_cast<uint64_t>(i);
    return result;
}

TEST(Combinations, AreLexicographicRisingLists) {
    EXPECT_EQ(Combinations(4, 2),
              (std::vector<std::vector<int>>{{0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 3}}));
    EXPECT_EQ(Combinations(3, 3), (std::vector<std::vector<int>>{{0, 1, 2}}));
    EXPECT_TRUE(Combinations(2, 3).empty());
}

// Counted in single precision and rounded up, some of these came out one too many.
TEST(Combinations, CountIsTheExactBinomial) {
    for (int n = 1; n <= 16; ++n) {
        for (int k = 1; k <= n; ++k) {
            auto lists = Combinations(n, k);
            ASSERT_EQ(lists.size(), Binomial(n, k)) << n << " choose " << k;
            // Sorted and without equal neighbours means that no list occurs twice, which the count
            // alone would not show.
            EXPECT_TRUE(std::is_sorted(lists.begin(), lists.end()));
            EXPECT_EQ(std::adjacent_find(lists.begin(), lists.end()), lists.end());
        }
    }
}

class MoveSearch : public MatchTest {
protected:
    void Start(const std::vector<std::string>& rows, int mode = LevelMode::Score) {
        // The descriptions come first, because a token such as 1f looks its obstacle up by name
        // while the rows are parsed.
        LoadObstacleDescsFromText(ObstacleDescsText());
        StartLevel(LevelText(KeysFor(mode), rows));
    }
};

TEST_F(MoveSearch, ALoneRedTripleIsTheOneCandidateAndTheHint) {
    auto rows = Holes();
    rows[2] = "- 1 1 - - - - -";
    rows[3] = "- - 1 - - - - -";
    Start(rows);
    field->RecomputeMoves();
    ASSERT_EQ(field->Candidates.size(), 1u);
    EXPECT_EQ(field->Candidates[0].cells, (CellList{{2, 1}, {2, 2}, {3, 2}}));
    field->PickHint();
    EXPECT_EQ(field->HintIndex, 0);
    EXPECT_TRUE(field->IsHintCell(CellPos(3, 2)));
    EXPECT_FALSE(field->IsHintCell(CellPos(0, 0)));
}

TEST_F(MoveSearch, AWildcardJoinsARedPairAndABlueSingle) {
    auto rows = Holes();
    rows[2] = "- - 1 - - - - -";
    rows[3] = "- - 1 a 2 - - -";
    Start(rows);
    field->RecomputeMoves();
    // One joined chain and the two plain groups make three. The joined chain starts with the
    // wildcard at {3, 3}, followed by the cells of one group after the other.
    ASSERT_EQ(field->CandidateChains().size(), 3u);
    EXPECT_EQ(field->CandidateChains()[0], (CellList{{3, 3}, {2, 2}, {3, 2}, {3, 4}}));
    ASSERT_EQ(field->Candidates.size(), 1u) << "the red pair alone is too short";
    EXPECT_EQ(field->Candidates[0].cells.size(), 4u);
}

// Three singles around one wildcard: pairs of them, but never two that touch it only at a corner.
TEST_F(MoveSearch, AWildcardWithThreeGroupsDropsPairsOfCornerTouches) {
    auto rows = Holes();
    rows[2] = "- - 2 - 3 - - -";
    rows[3] = "- - 1 a - - - -";
    Start(rows);
    field->RecomputeMoves();
    // One wildcard joins two groups, so three singles give three pairs. The pair of {2, 2} and {2,
    // 4} touches the wildcard at {3, 3} only by corners and is dropped, which leaves two.
    ASSERT_EQ(field->Candidates.size(), 2u);
    for (const ChainCandidate& candidate : field->Candidates) {
        ASSERT_EQ(candidate.cells.size(), 3u);
        EXPECT_EQ(candidate.cells[0], CellPos(3, 3));
        EXPECT_NE(std::find(candidate.cells.begin(), candidate.cells.end(), CellPos(3, 2)),
                  candidate.cells.end())
            << "every kept pair holds the orthogonal neighbour";
    }
}

// Eight wildcards between sixteen single chips would give C(16, 9) = 11440 candidates of 17 cells.
TEST_F(MoveSearch, AWildcardClusterAmongManyGroupsGivesABoundedList) {
    auto rows = Holes();
    rows[2] = "1 2 1 2 1 2 1 2";
    rows[3] = "a a a a a a a a";
    rows[4] = "3 4 3 4 3 4 3 4";
    Start(rows);
    field->RecomputeMoves();
    std::vector<CellList> chains = field->CandidateChains();
    // Eight wildcards join nine groups at a time. The joined chains stop at 4096, and the 16
    // single chips follow as plain groups, too short to become candidates.
    EXPECT_EQ(chains.size(), 4096u + 16u);
    EXPECT_EQ(field->Candidates.size(), 4096u);
    std::vector<CellList> groups = field->Groups();
    std::vector<int> first;
    // The first combination in lexicographic order is 0 to 8, so the limit keeps the earliest
    // combinations and the list stays predictable.
    for (int i = 0; i < 9; ++i) first.push_back(i);
    CellList expected(field->WildcardGroups()[0]);
    for (int index : first) expected.insert(expected.end(), groups[index].begin(), groups[index].end());
    EXPECT_EQ(chains[0], expected) << "the combinations in their order";
}

// Sixteen wildcards among 26 single chips, ten of which reach them only across a corner: nearly
// every one of the C(26, 17) combinations is dropped, so the kept count never stops the walk.
TEST_F(MoveSearch, AWildcardClusterAmongCornerTouchesWalksABoundedNumberOfCombinations) {
    Start({"1 2 a a a a 1 2", "3 a a a a 4 a 4", "1 2 a a a 2 1 2", "3 4 a a 3 4 - -", "1 a 1 2 1 - - -",
           "3 4 a 4 - - - -", "- 2 1 2 - - - -", "- - - - - - - -"});
    field->RecomputeMoves();
    ASSERT_EQ(field->WildcardGroups().size(), 1u);
    ASSERT_EQ(field->WildcardGroups()[0].size(), 16u);
    ASSERT_EQ(field->Groups().size(), 26u);
    // C(26, 17) is 3124550, so the walk needs a limit on its steps beside the one on kept chains.
    EXPECT_LE(CombinationSteps, 65536u);
    // The plain groups here are single chips, so the candidates are exactly the joined chains.
    EXPECT_EQ(field->CandidateChains().size() - field->Groups().size(), field->Candidates.size());
}

TEST_F(MoveSearch, ObstaclesAndEmptyCellsAreNotMovable) {
    auto rows = Holes();
    // The obstacle in column 1 and the empty cell in column 3 separate the free red chips in
    // columns 0, 2 and 4, which leaves three groups of one chip.
    rows[0] = "1 1f 1 b 1 - - -";
    Start(rows);
    field->RecomputeMoves();
    EXPECT_TRUE(field->Candidates.empty());
    EXPECT_EQ(field->Groups().size(), 3u);
}

TEST_F(MoveSearch, LongerChainsAndLayeredCellsAreWorthMore) {
    auto rows = Holes();
    rows[0] = "1 1 1 - 2 2 2 2";
    rows[1] = "- - - - 2 - - -";
    rows[4] = "3y 3x 3 - - - - -";
    Gameplay.ScorePerTile.list = {50};
    Gameplay.SelectedTilesMultiplier = {1.0f, 1.0f, 1.0f, 1.0f, 1.2f, 1.5f};
    Start(rows, LevelMode::TileLayers);
    field->RecomputeMoves();
    ASSERT_EQ(field->Candidates.size(), 3u);
    EXPECT_EQ(field->Candidates[0].value, 10000) << "two layered cells";
    EXPECT_EQ(field->Candidates[1].cells.size(), 5u);
    // Five tiles at 50 make 250, and the multiplier 1.5 at index 5 raises that to 375, rounded to
    // 400. The value is the gain over the plain 250, so 150, while three tiles at 1.0 gain
    // nothing.
    EXPECT_EQ(field->Candidates[1].value, 400 - 250) << "375 rounds to 400";
    EXPECT_EQ(field->Candidates[2].value, 0);
    EXPECT_EQ(field->SelectedCell, CellPos()) << "valuing clears the selection";
}

TEST_F(MoveSearch, TheHintIsOneOfTheBestQuarterPlusOne) {
    const struct {
        size_t candidates;
        int percent;
        int pool;
    } cases[] = {{10, 24, 3}, {2, 24, 1}, {10, 0, 1}, {4, 100, 5}, {5, -50, 1}};
    for (const auto& c : cases) {
        // Filled by hand without a search, since the pool depends on the number of candidates and
        // the percentage. Ten at 24 per cent give 2.4, cut to 2, plus 1, so 3; two give 0 plus 1.
        field->Candidates.assign(c.candidates, ChainCandidate{{{0, 0}, {0, 1}, {0, 2}}, 0});
        field->HintPoolPercent = c.percent;
        std::set<int> picked;
        // With 200 picks from a handful of indexes a missed one is very unlikely, so the number of
        // different picks with the lowest and the highest shows the exact range.
        for (int i = 0; i < 200; ++i) {
            field->PickHint();
            picked.insert(field->HintIndex);
        }
        EXPECT_EQ(static_cast<int>(picked.size()), c.pool) << c.candidates << " at " << c.percent << "%";
        EXPECT_EQ(*picked.begin(), 0);
        EXPECT_EQ(*picked.rbegin(), c.pool - 1);
    }
    field->Candidates.clear();
    // An empty list must reset the index, or the one from the last pick would point at a candidate
    // that is gone.
    field->PickHint();
    EXPECT_EQ(field->HintIndex, -1);
}

// Two chips of each of the nine colours can never make a chain: the shuffle must give up at once.
TEST_F(MoveSearch, TwoChipsOfEveryColourIncludingEightEndTheLevel) {
    auto rows = Holes();
    rows[0] = "1 1 2 2 3 3 4 4";
    rows[1] = "5 5 6 6 7 7 8 8";
    rows[2] = "9 9 - - - - - -";
    Start(rows);
    field->Shuffle(false);
    // Eighteen chips in touching cells have room enough, so the missing triple alone stops the
    // shuffle.
    EXPECT_FALSE(field->ShuffleHasTriple);
    EXPECT_TRUE(field->ShuffleHasRoom);
    EXPECT_EQ(field->ShuffleCount, 0);
    EXPECT_EQ(field->Cells[2][1].Kind, 8) << "a failed shuffle leaves the grid";

    field->State = FieldState::Play;
    // The same verdict has to come through the level's states too: NoMoves must lead to LostDone
    // instead of trying further shuffles.
    field->EnterState(FieldState::NoMoves, 1000.0f);
    field->RunUntil(5000.0f, FieldState::LostDone);
    EXPECT_EQ(field->State, FieldState::LostDone);
    EXPECT_TRUE(field->NoChainPossible);
}

TEST_F(MoveSearch, TheTripleTestCountsWildcardsApartFromColourEight) {
    // A pair plus one wildcard counts as a triple; wildcards alone, or two beside two different
    // singles, do not. The lone 9 in the second row has Kind 8 and must not complete a pair as a
    // wildcard would.
    const struct {
        const char* row;
        bool triple;
    } cases[] = {{"1 1 2 2 - - - -", false}, {"1 1 2 2 9 - - -", false}, {"1 1 2 a - - - -", true},
                 {"9 9 9 - - - - -", true},  {"a a a - - - - -", false}, {"1 2 a a - - - -", false}};
    for (const auto& c : cases) {
        auto rows = Holes();
        rows[0] = c.row;
        Start(rows);
        // ShuffledGridHasTriple looks at the second grid, so that grid has to be filled first.
        field->ShuffleIntoSecondGrid();
        EXPECT_EQ(field->ShuffledGridHasTriple(), c.triple) << c.row;
    }
}

TEST_F(MoveSearch, IsolatedCellsLeaveNoRoomForAChain) {
    auto rows = Holes();
    rows[0] = "1 - 1 - 1 - 1 -";
    rows[2] = "1 1 - 1 1 - - -";
    Start(rows);
    EXPECT_FALSE(field->ShapeAllowsChain());
    // This chip lies under the second pair of the row above and makes three connected cells, where
    // the first grid had two at most.
    rows[3] = "- - - - 1 - - -";
    Start(rows);
    EXPECT_TRUE(field->ShapeAllowsChain());
}

// A wildcard among four single chips that touch it only at its corners passes both checks, yet
// no arrangement of these five cells ever holds a chain: the shuffle gives up after 1000 tries.
TEST_F(MoveSearch, AShuffleThatCanNeverSucceedStopsAfterItsAttempts) {
    auto rows = Holes();
    rows[2] = "- - 1 - 2 - - -";
    rows[3] = "- - - a - - - -";
    rows[4] = "- - 3 - 4 - - -";
    Start(rows);
    // Seeded after Start, so that only the shuffle's own draws lie between this state and the one
    // read below.
    SetRandState(5);
    field->Shuffle(false);
    EXPECT_FALSE(field->ShuffleHasTriple && field->ShuffleHasRoom);
    EXPECT_TRUE(field->Candidates.empty());
    EXPECT_EQ(field->ShuffleCount, 0);
    uint32_t after = GetRandState();
    SetRandState(5);
    for (int i = 0; i < 1000 * 4; ++i) Rand();  // four draws order five cells
    EXPECT_EQ(after, GetRandState());
}

TEST_F(MoveSearch, AShuffleRearrangesTheSameChipsUntilAChainExists) {
    auto rows = Holes();
    rows[0] = "1 2 1 2 1 2 - -";
    rows[1] = "- - - - - - - -";
    rows[2] = "3 - 2 - 1 - - -";
    rows[3] = "- - 3p - - - - -";
    Start(rows);
    // A multiset keeps repeated chips, and the key joins colour and bonus, so a bonus that passed
    // to another colour would show. The 3p chip has Kind 2, so its key is 200 plus its bonus.
    std::multiset<int> before;
    for (auto& row : field->Cells)
        for (auto& cell : row)
            if (cell.IsChip()) before.insert(cell.Kind * 100 + cell.Bonus);
    field->Shuffle(true);
    EXPECT_TRUE(field->ShuffleHasTriple && field->ShuffleHasRoom);
    EXPECT_EQ(field->ShuffleCount, 1);
    EXPECT_FALSE(field->Candidates.empty());
    std::multiset<int> after;
    for (auto& row : field->Cells)
        for (auto& cell : row)
            if (cell.IsChip()) after.insert(cell.Kind * 100 + cell.Bonus);
    EXPECT_EQ(after, before);
    EXPECT_EQ(field->Cells[1][0].Kind, ChipKind::NoCell);
    EXPECT_FALSE(field->ShuffleRequested);
}

}  // namespace

namespace {

// The search runs after every move and in the frame's update: once its lists have grown to
// what the field needs, it takes nothing from the heap.
TEST_F(MoveSearch, ARepeatedSearchAllocatesNothing) {
    std::vector<std::string> rows = {"1 1 2 2 3 3 4 4", "1 a 2 a 3 a 4 a", "5 5 6 6 1 1 2 2",
                                     "a 5 a 6 a 1 a 2", "3 3 4 4 5 5 6 6", "3 a 4 a 5 a 6 a",
                                     "1 2 3 4 5 6 1 2", "2 3 4 5 6 1 2 3"};
    Start(rows);
    field->RecomputeMoves();
    // These uncounted searches let the lists reach their full size before the counting starts.
    field->RecomputeMoves();
    ASSERT_FALSE(field->Candidates.empty());
    // Copied before the counting starts, because the copy itself allocates.
    std::vector<ChainCandidate> before = field->Candidates;
    Allocations = 0;
    CountAllocations = true;
    field->RecomputeMoves();
    field->RecomputeMoves();
    CountAllocations = false;
    EXPECT_EQ(Allocations, 0);
    // The results must be the same as before, so that a search that saved allocations by doing
    // less would not pass.
    ASSERT_EQ(field->Candidates.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(field->Candidates[i].cells, before[i].cells) << i;
        EXPECT_EQ(field->Candidates[i].value, before[i].value) << i;
    }
}

}  // namespace
