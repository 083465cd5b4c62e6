#include <cstring>
#include <iterator>

#include "engine/core/Random.h"
#include "game/field/Field.h"
#include "game/field/FieldHooks.h"
#include "game/field/GameplayParams.h"
#include "game/field/Level.h"

namespace {

const float StateDurations[static_cast<int>(FieldState::Count)] = {
    1200.0f, -1.0f,  2000.0f, 2000.0f, -1.0f, 300.0f,  350.0f, -1.0f,   1000.0f, 50.0f,
    -1.0f,   500.0f, 500.0f,  50.0f,   -1.0f, 1300.0f, -1.0f,  1300.0f, -1.0f};

bool IsClearFieldOrMemory() {
    return LevelInstance.IsClearFieldOrMemory();
}

bool IsRefilling() {
    return LevelInstance.HasScoreOrCutGoal();
}

}  // namespace

float StateDuration(FieldState state) {
    int index = static_cast<int>(state);
    if (index < 0 || index >= static_cast<int>(FieldState::Count)) return -1.0f;
    return StateDurations[index];
}

void Field::SetState(FieldState state) {
    EnterState(state, StateDuration(state));
}

void Field::EnterState(FieldState state, float timer) {
    State = state;
    StateTimer = timer;
    OnEnterState();
}

bool Field::HasTutorialStepLeft() const {
    return static_cast<unsigned>(TutorialStep) < static_cast<unsigned>(TutorialChains.size());
}

bool Field::IsFreeTutorialStep() const {
    return State == FieldState::TutorialStep && !IsTutorialStepValid();
}

bool Field::ObstaclesRun() const {
    switch (State) {
        case FieldState::Intro:
        case FieldState::LevelGoal:
        case FieldState::Countdown:
        case FieldState::WonDone:
        case FieldState::LostDone:
            return false;
        case FieldState::TutorialStep:
            return !IsTutorialStepValid();
        default:
            return true;
    }
}

void Field::Update(float dt) {
    UpdateStateTimer(dt);
    PressHeldTime = PointerDown ? PressHeldTime + dt : 0.0f;
    UpdateCells(dt);
    bool playing = State == FieldState::Play || IsFreeTutorialStep();
    // Running out of time or moves during play ends the level only between chains.
    if (playing && !PointerDown && !LevelInstance.HasTimeOrMovesLeft()) {
        EnterState(FieldState::Fall, StateDuration(FieldState::Fall));
        return;
    }
    if (!playing) return;
    UpdateIdleHint(dt);
    UpdateMoves();
    UpdateIdleTwinkle(dt);
    if (ShuffleRequested) EnterState(FieldState::NoMoves, StateDuration(FieldState::NoMoves));
}

void Field::UpdateStateTimer(float dt) {
    if (StateTimer < 0.0f) {
        StateTimer -= dt;
        return;
    }
    StateTimer -= dt;
    if (StateTimer < 0.0f) StateTimer = 0.0f;
    if (StateTimer == 0.0f) OnStateTimeout();
}

void Field::CatchUpClocks() {
    CatchUpCellClocks();
    CatchUpObstacleClocks();
}

void Field::SetCellClock(FieldCell& cell, float clock) {
    CatchUpCellClocks();
    cell.Clock = clock;
}

namespace {

// Each clock takes the steps one by one, in order, as it would have frame by frame; Width clocks
// share one add (each lane rounds as a single add does), eight vectors of them at a time.
using FourLanes = float __attribute__((vector_size(16)));
using EightLanes = float __attribute__((vector_size(32)));

template <class Lanes, int Width>
inline __attribute__((always_inline)) void StepClocks(FieldCell* cells, const float* steps, int count) {
    static_assert(sizeof(Lanes) == Width * sizeof(float), "one lane per clock");
    constexpr int Vectors = 8;
    for (int first = 0; first < 64; first += Width * Vectors) {
        float values[Width * Vectors];
        for (int i = 0; i < Width * Vectors; ++i) values[i] = cells[first + i].Clock;
        Lanes clocks[Vectors];
        std::memcpy(clocks, values, sizeof clocks);
        for (int step = 0; step < count; ++step)
            for (int v = 0; v < Vectors; ++v) clocks[v] += steps[step];
        std::memcpy(values, clocks, sizeof values);
        for (int i = 0; i < Width * Vectors; ++i) cells[first + i].Clock = values[i];
    }
}

// The clocks of the still obstacles (at most one a cell), Width to a vector, in the same way: all
// vectors take each step before the next, so their adds overlap.
template <class Lanes, int Width>
inline __attribute__((always_inline)) void StepObstacleClocks(::Obstacle* const* obstacles, int total,
                                                              const float* steps, int count) {
    static_assert(sizeof(Lanes) == Width * sizeof(float), "one lane per clock");
    constexpr int MaxVectors = 64 / Width;
    float values[64] = {};
    for (int i = 0; i < total; ++i) values[i] = obstacles[i]->AnimClock;
    Lanes clocks[MaxVectors];
    std::memcpy(clocks, values, sizeof clocks);
    int used = (total + Width - 1) / Width;
    for (int step = 0; step < count; ++step)
        for (int v = 0; v < used; ++v) clocks[v] += steps[step];
    std::memcpy(values, clocks, sizeof values);
    for (int i = 0; i < total; ++i) obstacles[i]->AnimClock = values[i];
}

#if defined(__GNUC__) && defined(__x86_64__)
// Where the processor has them, eight lanes to an add: the same adds, half the instructions.
__attribute__((target("avx"))) void StepClocksEightWide(FieldCell* cells, const float* steps, int count) {
    StepClocks<EightLanes, 8>(cells, steps, count);
}

__attribute__((target("avx"))) void StepObstacleClocksEightWide(::Obstacle* const* obstacles, int total,
                                                                const float* steps, int count) {
    StepObstacleClocks<EightLanes, 8>(obstacles, total, steps, count);
}

bool HasEightWideAdds() {
    static const bool has = __builtin_cpu_supports("avx");
    return has;
}
#endif

}  // namespace

__attribute__((noinline)) void Field::CatchUpCellClocks() {
    if (ClockStepCount == 0) return;
#if defined(__GNUC__) && defined(__x86_64__)
    if (HasEightWideAdds()) {
        StepClocksEightWide(&Cells[0][0], ClockSteps, ClockStepCount);
        ClockStepCount = 0;
        return;
    }
#endif
    StepClocks<FourLanes, 4>(&Cells[0][0], ClockSteps, ClockStepCount);
    ClockStepCount = 0;
}

// The steps belong to the still obstacles found last time; those still there (the same obstacle,
// not a later one in its cell) take them before the cells are found again.
__attribute__((noinline)) void Field::FindObstacleCells() {
    CatchUpObstacleClocks();
    ObstacleCells = 0;
    DynamicObstacleCells = 0;
    const FieldCell* cells = &Cells[0][0];
    for (int at = 0; at < 64; ++at) {
        const ::Obstacle* obstacle = cells[at].Obstacle.get();
        if (!obstacle) continue;
        ObstacleCells |= UINT64_C(1) << at;
        if (obstacle->IsDynamic())
            DynamicObstacleCells |= UINT64_C(1) << at;
        else
            StillObstacleSerials[at] = obstacle->Serial;
    }
    ObstacleChangesSeen = ObstacleChanges;
    ObstacleCellsKnown = true;
}

__attribute__((noinline)) void Field::CatchUpObstacleClocks() {
    if (ObstacleStepCount == 0) return;
    FieldCell* cells = &Cells[0][0];
    ::Obstacle* still[64];
    int total = 0;
    for (uint64_t rest = ObstacleCells & ~DynamicObstacleCells; rest; rest &= rest - 1) {
        int at = __builtin_ctzll(rest);
        ::Obstacle* obstacle = cells[at].Obstacle.get();
        if (!obstacle || obstacle->Serial != StillObstacleSerials[at]) continue;
        still[total++] = obstacle;
    }
#if defined(__GNUC__) && defined(__x86_64__)
    if (HasEightWideAdds()) {
        StepObstacleClocksEightWide(still, total, ObstacleSteps, ObstacleStepCount);
        ObstacleStepCount = 0;
        return;
    }
#endif
    StepObstacleClocks<FourLanes, 4>(still, total, ObstacleSteps, ObstacleStepCount);
    ObstacleStepCount = 0;
}

// Every cell's clock runs, and every obstacle's. The frame's own work is a few stores: what runs
// seldom (catching up, finding the obstacles again, the moving ones) is kept out of line. Obstacles that
// never move only run their clock, and nothing else in the frame touches them: they take the step later, as
// the cells do. The moving ones run in row order; one that moves into a later cell during its own update is
// not updated there again, nor is the obstacle it may leave behind (which is not among the still obstacles
// the step belongs to).
void Field::UpdateCells(float dt) {
    if (ClockStepCount == static_cast<int>(std::size(ClockSteps))) CatchUpCellClocks();
    ClockSteps[ClockStepCount++] = dt;
    if (!ObstaclesRun()) return;
    KnowObstacleCells();
    if (ObstacleCells & ~DynamicObstacleCells) {
        if (ObstacleStepCount == static_cast<int>(std::size(ObstacleSteps))) CatchUpObstacleClocks();
        ObstacleSteps[ObstacleStepCount++] = dt;
    }
    if (DynamicObstacleCells) UpdateMovingObstacles(dt);
}

__attribute__((noinline)) void Field::UpdateMovingObstacles(float dt) {
    FieldCell* cells = &Cells[0][0];
    uint64_t moving = DynamicObstacleCells;
    const ::Obstacle* atStart[64];
    for (uint64_t rest = moving; rest; rest &= rest - 1) {
        unsigned at = static_cast<unsigned>(__builtin_ctzll(rest));
        atStart[at] = cells[at].Obstacle.get();
    }
    for (uint64_t rest = moving; rest; rest &= rest - 1) {
        unsigned at = static_cast<unsigned>(__builtin_ctzll(rest));
        FieldCell& cell = cells[at];
        if (cell.Obstacle.get() != atStart[at]) continue;
        cell.UpdateObstacle(dt);
        const ::Obstacle* obstacle = cell.Obstacle.get();
        if (obstacle && obstacle == atStart[at] && obstacle->IsDynamic() && !obstacle->Moving &&
            obstacle->Counter <= 0.0f)
            StepDynamicObstacle(CellPos(static_cast<int>(at / 8), static_cast<int>(at % 8)));
    }
}

void Field::UpdateIdleHint(float dt) {
    bool hintsAllowed = State == FieldState::Play && !PointerDown && !IsClearFieldOrMemory();
    bool wasIdle = hintsAllowed && IdleTime > 2500.0f;
    IdleTime += dt;
    bool isIdle = hintsAllowed && IdleTime > 2500.0f;
    if (!wasIdle && isIdle) PickHint();
    if (IdleTime >= 4500.0f) IdleTime = 0.0f;
}

void Field::UpdateMoves() {
    if (!MovesDirty || State != FieldState::Play || PointerDown || IdleTime >= 2500.0f) return;
    SearchMoves();
    MovesDirty = false;
    if (Candidates.empty() && IsRefilling())
        EnterState(FieldState::NoMoves, StateDuration(FieldState::NoMoves));
    // A moving obstacle can take the last chain of a level that does not refill: it is played out.
    else if (Candidates.empty() && IsClearFieldOrMemory())
        EnterState(FieldState::Fall, StateDuration(FieldState::Fall));
}

void Field::OnEnterState() {
    FieldHooks& hooks = GetFieldHooks();
    switch (State) {
        case FieldState::Intro:
            EnterIntro();
            break;
        case FieldState::Play:
            EnterPlay();
            break;
        case FieldState::LevelGoal:
            hooks.PlaySound("level_goal.ogg");
            break;
        case FieldState::Countdown:
            if (!LevelInstance.IsTimed() && LevelInstance.Mode != LevelMode::Memory) OnStateTimeout();
            break;
        case FieldState::TutorialStep:
            RecomputeMoves();
            IdleTime = 0.0f;
            ShowTutorialStep();
            hooks.PlaySound("show_tutorial.ogg");
            break;
        case FieldState::ResolveChain:
            RunChainResolution();
            break;
        case FieldState::Fall:
            EnterFall();
            break;
        case FieldState::NoMoves:
            EnterNoMoves();
            break;
        case FieldState::Detonate:
            DetonateAction = true;
            MarkAllBonuses();
            break;
        case FieldState::ChooseTarget:
            AdvanceActionTutorial();
            break;
        case FieldState::EndBonus:
            EndLevelBonusStep();
            break;
        case FieldState::DetonateRest:
            EndDetonation = true;
            MarkFirstBonus();
            break;
        case FieldState::Won:
            FlyOut();
            hooks.PlaySound("level_complete.ogg");
            break;
        case FieldState::Lost:
            if (!IsClearFieldOrMemory()) FlyOut();
            hooks.PlaySound("level_failed.ogg");
            break;
        default:
            break;
    }
}

void Field::EnterIntro() {
    RecomputeMoves();
    if (CheckNoMoves(false)) Shuffle(false);
    FlyIn();
}

void Field::EnterPlay() {
    // A detonation at the end of the level may have opened new chains: those count as moves again.
    EndDetonation = false;
    RecomputeMoves();
    IdleTime = 0.0f;
    CheckNoMoves(true);
    // A level that does not refill and offers no chain cannot be played on: it is played out, as
    // when a moving obstacle takes its last chain.
    if (State == FieldState::Play && Candidates.empty() && IsClearFieldOrMemory()) {
        EnterState(FieldState::Fall, StateDuration(FieldState::Fall));
        return;
    }
    // Entering NoMoves above may already have left Play (a failed shuffle ends the level).
    if (State == FieldState::Play) CheckActionTutorial();
}

void Field::EnterFall() {
    bool refill = IsRefilling();
    // Gravity and the new bonuses move chips, not marks; the selection is cleared after them.
    HoldMarks();
    ApplyGravity(refill);
    if (refill) CreateBonusesFromChain();
    ReleaseMarks();
    ClearSelection();
    GetFieldHooks().PlaySound("tiles_add.ogg");
}

void Field::EnterNoMoves() {
    Shuffle(true);
    if (ShuffleHasTriple && ShuffleHasRoom)
        GetFieldHooks().PlaySound("shuffle_field.ogg");
    else
        OnStateTimeout();
}

void Field::OnStateExit() {
    switch (State) {
        case FieldState::Countdown:
            if (IsRefilling()) PlaceStartBonuses();
            break;
        case FieldState::ResolveChain:
            HoldMarks();
            ChargeFireball();
            AddRemovedToCuts();
            ReleaseMarks();
            break;
        case FieldState::Fall:
            for (auto& row : Cells)
                for (FieldCell& cell : row) cell.FallStart = cell.Position;
            break;
        case FieldState::ChooseTarget:
            SelectedAction = InGameAction::None;
            if (ActionTutorialStage >= 0 && ActionTutorialStage <= 2) {
                ++ActionTutorialStage;
                ++TutorialStep;
                ShowTutorialStep();
            }
            break;
        default:
            break;
    }
}

void Field::OnStateTimeout() {
    OnStateExit();
    switch (State) {
        case FieldState::Intro:
            SetState(FieldState::LevelGoal);
            break;
        case FieldState::LevelGoal:
            SetState(FieldState::Countdown);
            break;
        case FieldState::Countdown:
            if (HasTutorialStepLeft())
                SetState(FieldState::TutorialStep);
            else if (LevelInstance.Mode == LevelMode::Memory)
                EnterState(FieldState::ShowField, -1.0f);
            else
                SetState(FieldState::Play);
            break;
        case FieldState::TutorialStep:
            ++TutorialStep;
            if (!HasTutorialStepLeft()) SetState(FieldState::Play);
            break;
        case FieldState::ResolveChain:
            EnterState(FieldState::Fall, StateDuration(FieldState::Fall));
            break;
        case FieldState::Fall:
            TimeoutFall();
            break;
        case FieldState::ShowField:
        case FieldState::ChooseTarget:
            SetState(FieldState::Play);
            break;
        case FieldState::NoMoves:
            NoChainPossible = !(ShuffleHasTriple && ShuffleHasRoom);
            SetState(NoChainPossible ? FieldState::Lost : FieldState::Play);
            break;
        case FieldState::Detonate:
            EnterState(FieldState::ResolveChain, StateDuration(FieldState::ResolveChain));
            break;
        case FieldState::WaitEffects:
            // The end of the level is decided only once every flying bonus has landed: look again next frame.
            if (GetFieldHooks().IsBonusFXFlying())
                StateTimer = 0.0f;
            else
                SetState(FieldState::EndBonus);
            break;
        case FieldState::EndBonus:
            SetState(LevelInstance.HasEndBonusLeft() ? FieldState::EndBonus : FieldState::DetonateRest);
            break;
        case FieldState::DetonateRest:
            TimeoutDetonateRest();
            break;
        case FieldState::Won:
            SetState(FieldState::WonDone);
            break;
        case FieldState::Lost:
            SetState(FieldState::LostDone);
            break;
        default:
            break;
    }
}

void Field::TimeoutFall() {
    if (HasTutorialStepLeft()) {
        ++TutorialStep;
        AdvanceActionTutorial();
    }
    if (IsClearFieldOrMemory()) RecomputeMoves();
    if (ShouldContinue())
        SetState(HasTutorialStepLeft() ? FieldState::TutorialStep : FieldState::Play);
    else if (GetFieldHooks().IsBonusFXFlying())
        SetState(FieldState::WaitEffects);
    else
        SetState(FieldState::EndBonus);
}

void Field::TimeoutDetonateRest() {
    if (LevelInstance.IsGoalReached())
        SetState(FieldState::Won);
    else if (IsRefilling() && !AutoTestEnabled)
        SetState(FieldState::OfferContinue);
    else
        SetState(FieldState::Lost);
}

bool Field::ShouldContinue() {
    const Level& level = LevelInstance;
    bool left = level.HasTimeOrMovesLeft();
    bool goal;
    switch (level.Mode) {
        case LevelMode::Score:
            goal = level.Score >= level.CompleteScore;
            break;
        case LevelMode::Collect:
            goal = level.AreCutsComplete();
            break;
        case LevelMode::ClearField:
        case LevelMode::Memory:
            goal = IsFieldEmpty();
            break;
        default:
            goal = NoTileLayersLeft();
            break;
    }
    if (IsClearFieldOrMemory()) {
        if (goal) return false;
        NoChainPossible = !left || Candidates.empty();
        return left && !Candidates.empty();
    }
    if (!left) return false;
    if (level.Mode == LevelMode::Score) return true;
    return !goal;
}

void Field::EndLevelBonusStep() {
    Level& level = LevelInstance;
    if (!level.HasEndBonusLeft()) {
        OnStateTimeout();
        return;
    }
    if (level.IsTimed())
        level.TimeUsed += Gameplay.EndLevelBonusTimeStep;
    else
        level.MovesUsed += 1;
    if (level.Mode == LevelMode::TileLayers || level.Mode == LevelMode::Collect) {
        int counts[BonusType::Count] = {};
        int type;
        if (RandomLightningType() != 0 && Rand() % 2 > 0)
            type = RandomLightningType();
        else
            type = RandomFireballType();
        counts[type] = 1;
        PlaceBonuses(0.0f, counts);
        return;
    }
    level.Score = ClampedScoreSum(level.Score, Gameplay.EndLevelBonusScoreStep);
    level.LastChainScore = Gameplay.EndLevelBonusScoreStep;
    int row = 2 + Rand() % 4;
    int col = 1 + Rand() % 6;
    SelectedCell = CellPos(row, col);
    ScoreChain(false);
}

// Holes never carry a bonus worth detonating.
void Field::MarkFirstBonus() {
    for (int r = 0; r < 8; ++r) {
        for (int c = 0; c < 8; ++c) {
            FieldCell& cell = Cells[r][c];
            if (cell.Bonus == BonusType::None || cell.IsHole()) continue;
            SelectedCell = CellPos(r, c);
            if (!cell.IsMarked()) cell.Mark = CellMark::HitByBonus;
            EnterState(FieldState::ResolveChain, StateDuration(FieldState::ResolveChain));
            return;
        }
    }
}
