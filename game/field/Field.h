#pragma once
// Field rules: the 8 x 8 field and its states, chains, gravity, move search, shuffle and bonuses.
// Runs without a screen; effects and sound are reached only through FieldHooks.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/graphics/Geometry.h"
#include "game/field/FieldCell.h"
#include "game/field/InGameAction.h"

class Texture;

// Field::Gravity: 0 and 2 fall along the columns (down, up), 1 and 3 along the rows (right, left).
struct GravityDirection {
    enum : int { Down = 0, Right = 1, Up = 2, Left = 3 };
};

struct ChainCandidate {
    std::vector<CellPos> cells;
    int value = 0;
};

// A lightning line of one applied bonus.
struct LineFX {
    enum : int { Row = 1, Column = 2, Diagonal = 11, AntiDiagonal = 12 };
    std::vector<CellPos> cells;
    CellPos origin;
    int LineType = Row;
};

enum class FieldState : int {
    Intro = 0,
    Play = 1,
    LevelGoal = 2,
    Countdown = 3,
    TutorialStep = 4,
    ResolveChain = 5,
    Fall = 6,
    ShowField = 7,
    NoMoves = 8,
    Detonate = 9,
    ChooseTarget = 10,
    WaitEffects = 11,
    EndBonus = 12,
    DetonateRest = 13,
    OfferContinue = 14,
    Won = 15,
    WonDone = 16,
    Lost = 17,
    LostDone = 18,
    Count = 19
};

// Duration in ms loaded by Field::SetState; -1 = left only by an event.
float StateDuration(FieldState state);

// A textured quad of the border or chain outline meshes.
struct FieldQuad {
    PointF corners[4];
    RectF uv;
};

// Bits of Field::EdgeMask: the open sides of an inside cell, then the convex corners at the ends
// of those sides (the side's strip is lengthened there by a corner piece).
struct EdgeBits {
    enum : int {
        Top = 1,
        Right = 2,
        Bottom = 4,
        Left = 8,
        TopLeftEnd = 16,
        TopRightEnd = 32,
        BottomRightEnd = 64,
        BottomLeftEnd = 128
    };
};

// Bits of Field::CornerMask: the concave corners of an outside cell (inside cells on both sides).
struct CornerBits {
    enum : int { TopLeft = 1, TopRight = 2, BottomRight = 4, BottomLeft = 8 };
};

using CellList = std::vector<CellPos>;

class Field {
public:
    Field();
    virtual ~Field();
    virtual void Update(float dt);
    // Only the automatic player keeps histograms (9 entries each, index = chain length).
    virtual void GetChainHistograms(std::array<int, 9>& unique, std::array<int, 9>& total);
    virtual void OnEnterState();

    Field(const Field&) = delete;
    Field& operator=(const Field&) = delete;

    // Model (Field.cpp)
    FieldCell* CellAt(int row, int col) {
        if (static_cast<unsigned>(row) >= 8 || static_cast<unsigned>(col) >= 8) return nullptr;
        return &Cells[row][col];
    }
    const FieldCell* CellAt(int row, int col) const {
        if (static_cast<unsigned>(row) >= 8 || static_cast<unsigned>(col) >= 8) return nullptr;
        return &Cells[row][col];
    }
    FieldCell* CellAt(const CellPos& pos) { return CellAt(pos.row, pos.col); }
    const FieldCell* CellAt(const CellPos& pos) const { return CellAt(pos.row, pos.col); }
    CellPos PosOf(const FieldCell* cell) const;
    void Clear();
    int CountMarked(bool inChainOnly) const;
    // The cells whose mark is among marks (MarkBit of each), bit row * 8 + col: one pass without
    // branches, for the scans that then visit only those cells.
    uint64_t CellsMarked(unsigned marks) const;
    // While the marks stand still (the steps of a chain's resolution after its bonuses went off),
    // the removing and chain boards are read once and CellsMarked answers from them; nothing may
    // mark or unmark a cell until they are released.
    void HoldMarks();
    void ReleaseMarks();
    // The cells of that kind, bit row * 8 + col.
    uint64_t CellsOfKind(int kind) const;
    void CollectMarkedCells(bool chainOnly, bool previewOnly, CellList& out) const;
    int CountPlayableCells() const;
    void CountCellsByLayers(int out[4]) const;
    int CountLayeredCells() const;
    bool NoTileLayersLeft() const;
    bool IsFieldEmpty() const;
    bool HasBonusTile() const;

    // The cells' clocks and the still obstacles' clocks run behind by the frames since the last
    // catch-up (at most 64 frames): whatever reads or sets a FieldCell::Clock or reads an
    // Obstacle::AnimClock of this field catches them up first. The drawing and the cell flights
    // do; Clear drops the cells' steps, as it sets every clock.
    void CatchUpClocks();
    // A cell's clock set anew: the cells' clocks catch up first (the obstacles' need not).
    void SetCellClock(FieldCell& cell, float clock);

    // State machine (FieldStates.cpp)
    void SetState(FieldState state);
    // For the entries that load their own timer: state, timer, then the entry actions.
    void EnterState(FieldState state, float timer);
    void OnStateTimeout();
    void OnStateExit();
    bool ShouldContinue();
    bool HasTutorialStepLeft() const;
    bool ObstaclesRun() const;
    void EndLevelBonusStep();
    void MarkFirstBonus();

    // Chain input (ChainInput.cpp)
    void OnMouseDown(float x, float y);
    void OnMouseMove(float x, float y);
    void OnMouseUp();
    CellPos CellIndexAt(float x, float y) const;
    void BeginChainAt(float x, float y);
    void AddCellToChain(const CellPos& pos);
    void RejectOffCentreStep(CellPos& pos, const PointF& point) const;
    void ClearSelection();
    bool IsOffTutorialChain(const CellPos& pos) const;

    // Chain resolution, bonuses and scoring
    void RunChainResolution();
    void ExpandBonuses(bool preview);
    void ApplyBonus(const CellPos& cell, bool preview);
    void CollectRow(int row, CellList& out) const;
    void CollectColumn(int col, CellList& out) const;
    void CollectDiagonal(int row, int col, CellList& out) const;
    void CollectAntiDiagonal(int row, int col, CellList& out) const;
    void CollectRect(const CellPos& cell, int halfRows, int halfCols, bool includeCorners,
                     CellList& out) const;
    void MarkHitByBonus(const CellList& cells);
    void MarkPreview(const CellList& cells);
    void SpawnBlastEffect(const CellPos& cell, int type);
    int HitObstacles(bool countOnly);
    void BreakTileLayers();
    void SpawnChipBreakEffects();
    void SpawnLineFX();
    void AddLineFX(const CellList& cells, const CellPos& origin, int lineType);
    void SortLineFX();
    void RecordChainStatistics();
    void ScoreChain(bool withWow);
    void StartScoreBarAnimation();
    void PlayMoveSounds();
    void ChargeFireball();
    void AddRemovedToCuts();
    void CountChipsByKind(std::vector<int>& counts) const;
    void CreateBonusesFromChain();
    void PlaceBonuses(float barTime, const int counts[BonusType::Count]);
    void FreeCellsShuffled(CellList& out);
    void SpawnBonusFX(float barTime, const CellPos& cell, int type);
    void PlaceStartBonuses();
    void MarkAllBonuses();

    // Gravity and refill
    void ApplyGravity(bool refill);
    void CollapseColumns(bool refill);
    void CollapseRows(bool refill);
    // The cells whose chips leave them: removed or empty (bit row * 8 + col).
    uint64_t CellsToCollapse() const;
    // run: the cells of one run, from the end the chips fall towards (at most 8); gone: the
    // CellsToCollapse of the field before its first run collapsed.
    void CollapseRun(const CellPos* run, int count, bool refill, uint64_t gone);

    // Move search, hints and shuffle
    void RecomputeMoves();
    void FindGroups();
    // What the last search found, as cell lists: each region's cells in row order, the regions in
    // the row order of their first cell; a chain lists its wildcards, then the regions it joins, and
    // the plain regions follow the wildcard chains. Made when asked (tests and tools): the search
    // itself keeps them as bit boards.
    std::vector<CellList> Groups() const;
    std::vector<CellList> WildcardGroups() const;
    std::vector<CellList> CandidateChains() const;
    size_t CandidateChainCount() const {
        return SearchInput.chains.size() + static_cast<size_t>(SearchInput.groupCount);
    }
    int CandidateChainSize(size_t index) const;
    // How many chains have each length (index = length, 8 for 8 and more).
    void CountCandidateChainLengths(int lengths[9]) const;
    void CandidateChainCells(size_t index, CellList& out) const;
    void FloodFill(CellList& stack, CellList& group, bool sameKind);
    bool IsInGroup(const CellPos& pos) const;
    bool IsInWildcardGroup(const CellPos& pos) const;
    void FindCandidateChains();
    void KeepLongChains();
    // Every candidate's value; true when none changed.
    bool ValueCandidates();
    // ChainScore (length, length), kept from the last time it was worked out with the same
    // tile score and multiplier (length at most 64).
    long long LengthScore(int length, int perTile);
    void EvaluateChains();
    // The whole search: regions, chains, candidates and their values, in order.
    void SearchMoves();
    // A check of the candidates' lists, cells and values as the search left them.
    uint64_t CandidatesCheck() const;
    void PickHint();
    bool IsHintCell(const CellPos& pos) const;
    bool CheckNoMoves(bool enter);
    void Shuffle(bool animate);
    void ShuffleIntoSecondGrid();
    bool ShuffledGridHasTriple() const;
    bool ShapeAllowsChain();
    void ApplyShuffle();
    void AnimateShuffle();

    // In-game actions (FieldActions.cpp)
    void CheckActionTutorial();
    bool CanApplyInGameAction(int action, const CellPos& pos) const;
    void UseInGameAction(int action, const CellPos& pos);
    // What the action costs now: free during the action tutorials (the field and the scene ask here).
    int ActionPrice(int action) const;
    // Play, or the tutorial step or target choice of a running action tutorial.
    bool AcceptsActions() const;
    bool IsActionTutorialRunning() const;
    // The fireball toggle went off: no action is chosen, and a wait for its target ends.
    void CancelChooseTarget();
    void ApplyInGameAction(int action, const CellPos& pos, bool free);

    // Tutorial (FieldTutorial.cpp)
    void SetTutorialChains(const std::vector<std::vector<int>>& lists);
    void SetTutorialHighlights(const std::vector<std::vector<int>>& lists);
    bool IsTutorialStepValid() const;
    void GetTutorialStepRect(RectF& out) const;
    void ShowTutorialStep();
    bool IsActionTutorialTarget(int action, const CellPos& pos) const;
    void AdvanceActionTutorial();
    bool IsActionTutorialActive() const;
    PointF GetTutorialTargetPoint() const;

    // Layout and the flights drawn by the effects (FieldMotion.cpp)
    void Layout();
    PointF CellCentre(int row, int col) const;
    RectF GetFieldRect() const;
    PointF RandomBorderPoint() const;
    void FlyIn();
    void FlyOut();
    void UpdateIdleTwinkle(float dt);
    void BuildBorderMesh(std::vector<FieldQuad>& mesh, Texture* texture, bool forSelection);

    // Drawing, on the level's side (game/level/FieldDraw.cpp); the rules never call it.
    void Draw();
    // Border geometry (FieldBorder.cpp). Inside cells: one bit per open side and per lengthened end
    // (EdgeBits above).
    int EdgeMask(const CellPos& cell, bool forSelection) const;
    // Outside cells: one bit per concave corner.
    int CornerMask(const CellPos& cell, bool forSelection) const;
    // 1 at the start of a timed state, 0 at its end; 1 in Play.
    float StateProgress() const;

    // Obstacles (Obstacle.cpp)
    void StepDynamicObstacle(const CellPos& pos);
    bool IsObstacleTarget(const FieldCell* cell) const;
    void TickObstacleMoveCounters();
    void CollectNeighbours(const CellPos& pos, CellList& out, bool removedOnly, bool freeOnly) const;

    FieldCell Cells[8][8];
    FieldCell ShuffleCells[8][8];
    CellPos SelectedCell;
    CellPos PreviousCell;
    bool PointerDown = false;
    FieldState State = FieldState::Play;
    float StateTimer = -1.0f;
    int Gravity = GravityDirection::Down;
    PointF Origin;
    std::vector<CellList> TutorialChains;
    std::vector<CellList> TutorialHighlights;
    int TutorialStep = -1;
    std::vector<PointF> ActionButtonPoints;
    bool ActionTutorial = false;
    // 0..2 while the fireball tutorial runs, 3 otherwise.
    int ActionTutorialStage = 3;
    std::vector<ChainCandidate> Candidates;
    float IdleTime = 0.0f;
    int HintIndex = -1;
    bool MovesDirty = false;
    int HintPoolPercent = 24;
    // A chain of the search that joins regions through wildcards: its parts (bit boards, bit
    // row * 8 + col) from SearchInput.chainParts[first], the wildcards first, and its number of
    // cells. The chains of the plain regions, after these, are the regions themselves.
    struct SearchChain {
        uint32_t first = 0;
        uint8_t parts = 0;
        uint8_t size = 0;
    };
    // What the search found (the regions and the chains, as bit boards) and what from: the kind of
    // every movable cell (NoCell for the others), and which regions the chains were built from.
    // Only the search writes them; the chain lists keep their memory from one search to the next.
    struct {
        bool known = false;
        int kinds[64] = {};
        uint32_t regions = 0;
        bool chainsKnown = false;
        uint32_t chainsFrom = 0;
        size_t combinationSteps = 0;
        int groupCount = 0;
        int wildcardGroupCount = 0;
        uint64_t groups[64] = {};
        uint8_t groupSizes[64] = {};
        uint64_t wildcardGroups[64] = {};
        int chainLengths[9] = {};
        // The chains the candidates were made from, and their check then.
        bool candidatesKnown = false;
        uint32_t candidatesFrom = 0;
        uint64_t candidatesCheck = 0;
        std::vector<SearchChain> chains;
        std::vector<uint64_t> chainParts;
    } SearchInput;
    std::vector<ChainCandidate> SpareCandidates;
    std::vector<ChainCandidate> SortScratch;
    struct {
        bool known = false;
        int perTile = 0;
        float multiplier = 0.0f;
        long long score = 0;
    } KeptLengthScores[65];
    CellList NeighbourScratch;
    // The area of the bonus being applied, kept with its memory.
    CellList BonusArea;
    // Bonus placing and cut counting, kept with their memory.
    struct {
        CellList targets;
        CellList free;
        std::vector<int> counts;
    } BonusScratch;
    // The frame steps the cells' clocks have not yet been given, oldest first.
    float ClockSteps[64] = {};
    int ClockStepCount = 0;
    // The frame steps the still obstacles' clocks have not yet been given, oldest first, and the
    // obstacle each of those cells held then.
    float ObstacleSteps[64] = {};
    int ObstacleStepCount = 0;
    uint32_t StillObstacleSerials[64] = {};
    // The cells holding an obstacle, and those holding one that moves, as of ObstacleChangesSeen
    // (bit row * 8 + col).
    uint64_t ObstacleCells = 0;
    uint64_t DynamicObstacleCells = 0;
    uint32_t ObstacleChangesSeen = 0;
    bool ObstacleCellsKnown = false;
    float TwinkleTimer = 0.0f;
    int ShuffleCount = 0;
    // Keep the end-of-level detonation and DETONATE from counting as moves.
    bool EndDetonation = false;
    bool DetonateAction = false;
    int SelectedAction = InGameAction::None;
    std::vector<LineFX> LineEffects;
    // Drawn lines, kept with their memory for the next ones.
    std::vector<LineFX> SpareLineEffects;
    bool ShuffleRequested = false;
    bool ShuffleHasTriple = true;
    bool ShuffleHasRoom = true;
    bool NoChainPossible = false;
    bool BonusSoundFlags[BonusType::Count] = {};
    std::vector<FieldQuad> BorderMesh;
    std::vector<FieldQuad> SelectionMesh;

private:
    struct {
        bool held = false;
        uint64_t removing = 0;
        uint64_t chain = 0;
    } HeldMarks;
    void UpdateStateTimer(float dt);
    void UpdateCells(float dt);
    void UpdateMovingObstacles(float dt);
    void CatchUpCellClocks();
    void CatchUpObstacleClocks();
    // ObstacleCells and DynamicObstacleCells, found again after an obstacle changed.
    void KnowObstacleCells() {
        if (!ObstacleCellsKnown || ObstacleChangesSeen != ObstacleChanges) FindObstacleCells();
    }
    void FindObstacleCells();
    void UpdateIdleHint(float dt);
    void UpdateMoves();
    void EnterIntro();
    void EnterPlay();
    void EnterResolveChain();
    void EnterFall();
    void EnterNoMoves();
    void TimeoutFall();
    void TimeoutDetonateRest();
    bool IsFreeTutorialStep() const;
};

bool LineFXLess(const LineFX& a, const LineFX& b);
bool LineFXSame(const LineFX& a, const LineFX& b);
// The cells of a bit board (bit row * 8 + col) and their eight neighbours.
inline uint64_t DilateCells(uint64_t cells) {
    constexpr uint64_t NotFirstColumn = ~UINT64_C(0x0101010101010101);
    constexpr uint64_t NotLastColumn = ~UINT64_C(0x8080808080808080);
    uint64_t rows = cells | (cells << 8) | (cells >> 8);
    return rows | ((rows << 1) & NotFirstColumn) | ((rows >> 1) & NotLastColumn);
}
// The number of cells on a bit board. Without the processor's own count (not asked of the
// compiler), the library's count is a call; this is a few adds and a multiply.
inline int CountCells(uint64_t cells) {
#if defined(__POPCNT__)
    return __builtin_popcountll(cells);
#else
    cells -= (cells >> 1) & UINT64_C(0x5555555555555555);
    cells = (cells & UINT64_C(0x3333333333333333)) + ((cells >> 2) & UINT64_C(0x3333333333333333));
    cells = (cells + (cells >> 4)) & UINT64_C(0x0f0f0f0f0f0f0f0f);
    return static_cast<int>((cells * UINT64_C(0x0101010101010101)) >> 56);
#endif
}
bool GroupsTouch(const CellList& a, const CellList& b);
bool GroupsTouchDiagonally(const CellList& a, const CellList& b);
std::vector<std::vector<int>> Combinations(int n, int k);
// The wildcard combinations the last Field::FindCandidateChains walked, kept or dropped.
extern size_t CombinationSteps;
bool ChainValueGreater(const ChainCandidate& a, const ChainCandidate& b);

// The one live field (recreated at every level start).
extern Field* CurrentField;
// How long the current press has been held, in ms (the chip drawing reads it).
extern float PressHeldTime;
// Set while automatic test runs play: a failed level is then never offered a continue.
extern bool AutoTestEnabled;
