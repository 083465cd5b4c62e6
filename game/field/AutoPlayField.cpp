#include "game/field/AutoPlayField.h"

#include <algorithm>

#include "game/field/FieldHooks.h"
#include "game/field/Level.h"

namespace {

// The wait before each automatic move, and before an automatic tap ends ShowField.
constexpr float MoveDelayMs = 500.0f;

}  // namespace

AutoPlayField::~AutoPlayField() = default;

void AutoPlayField::Update(float dt) {
    Field::Update(dt);
    if (State == FieldState::Play) {
        MoveTimer -= dt;
        if (MoveTimer <= 0.0f) PlayMove();
    } else if (State == FieldState::ShowField) {
        // A Memory level waits for a tap here; the automatic player gives it one.
        MoveTimer -= dt;
        if (MoveTimer <= 0.0f) OnStateTimeout();
    }
}

void AutoPlayField::GetChainHistograms(std::array<int, 9>& unique, std::array<int, 9>& total) {
    unique = UniqueHistogram;
    total = TotalHistogram;
}

// The entry of the base may itself move on to other states: what is added here belongs to the
// state that was entered.
void AutoPlayField::OnEnterState() {
    FieldState entered = State;
    Field::OnEnterState();
    switch (entered) {
        case FieldState::Play:
        case FieldState::ShowField:
            MoveTimer += MoveDelayMs;
            break;
        case FieldState::ResolveChain: {
            // The time a player would spend drawing the chain; nothing for a chain of no drawn cells.
            int drawn = CountMarked(true);
            LevelInstance.TimeUsed += static_cast<float>(std::max(drawn - 1, 0)) * 0.2f;
            break;
        }
        case FieldState::Intro:
            // The level-goal show is skipped.
            if (State == FieldState::Intro)
                EnterState(FieldState::Countdown, StateDuration(FieldState::Countdown));
            break;
        default:
            break;
    }
}

void AutoPlayField::PlayMove() {
    PickHint();
    if (HintIndex < 0 || HintIndex >= static_cast<int>(Candidates.size())) return;
    CountChainLengths();
    const CellList& chain = Candidates[HintIndex].cells;
    for (const CellPos& pos : chain) {
        FieldCell* cell = CellAt(pos);
        if (!cell || cell->IsHole()) continue;
        cell->Mark = CellMark::InChain;
        if (cell->Kind == ChipKind::Wildcard) cell->LinkFrom = nullptr;
    }
    SelectedCell = chain.back();
    OnMouseUp();
}

void AutoPlayField::CountChainLengths() {
    int lengths[9];
    CountCandidateChainLengths(lengths);
    int longest = 0;
    for (int n = 8; n >= 3 && longest == 0; --n)
        if (lengths[n] > 0) longest = n;
    for (int k = 3; k <= 8; ++k) {
        for (int n = k; n <= 8; ++n) TotalHistogram[k] += lengths[n];
        if (k <= longest) ++UniqueHistogram[k];
    }
}

void AutoPlayField::SwitchOffTutorials() {
    TutorialChains.clear();
    TutorialStep = 0;
    ActionTutorial = false;
    ActionTutorialStage = 3;
    TutorialHighlights.clear();
    GetFieldHooks().ClearFieldFX();
    if (State == FieldState::TutorialStep) SetState(FieldState::Play);
}
