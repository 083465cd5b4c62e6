/*
 * Turns pointer presses, moves and releases into a chain of marked cells. A press marks the first
 * cell, moves extend the chain from SelectedCell, its head, and a release either enters
 * ResolveChain with the marks in place or clears them. PreviousCell and the wildcards' links
 * record the path and decide which kinds may join next. A default CellPos stands for no cell
 * throughout.
 */
#include <cmath>

#include "engine/core/TileSize.h"
#include "game/field/Field.h"
#include "game/field/FieldHooks.h"
#include "game/field/Level.h"

CellPos Field::CellIndexAt(float x, float y) const {
    // Must precede the division: the cast and division round towards zero, so a point 10 units
    // above the field would otherwise land in row 0.
    if (x < Origin.x || y < Origin.y) return CellPos();
    int tile = static_cast<int>(TileSize);
    if (tile <= 0) return CellPos();
    int row = static_cast<int>(y - Origin.y) / tile;
    int col = static_cast<int>(x - Origin.x) / tile;
    const FieldCell* cell = CellAt(row, col);
    if (!cell || cell->IsHole()) return CellPos();
    return CellPos(row, col);
}

bool Field::IsOffTutorialChain(const CellPos& pos) const {
    if (!HasTutorialStepLeft() || !IsTutorialStepValid()) return false;
    for (const CellPos& cell : TutorialChains[TutorialStep])
        if (cell == pos) return false;
    return true;
}

void Field::OnMouseDown(float x, float y) {
    if (State == FieldState::ChooseTarget) {
        CellPos pos = CellIndexAt(x, y);
        if (CanApplyInGameAction(SelectedAction, pos)) {
            UseInGameAction(SelectedAction, pos);
            OnStateTimeout();
        }
    }
    if (LevelInstance.Mode == LevelMode::Memory &&
        (State == FieldState::ShowField || (State == FieldState::TutorialStep && TutorialStep == 0)))
        OnStateTimeout();
    // State is read again here, so if a timeout above leaves the field in Play, the same press
    // also begins a chain.
    if (State == FieldState::Play || State == FieldState::TutorialStep) {
        // A press that arrives while a chain is still held starts afresh rather than extending it.
        if (PointerDown) {
            PointerDown = false;
            ClearSelection();
            SelectionMesh.clear();
        }
        BeginChainAt(x, y);
    }
    IdleTime = 0.0f;
}

void Field::BeginChainAt(float x, float y) {
    CellPos pos = CellIndexAt(x, y);
    if (pos == SelectedCell) return;
    if (State == FieldState::TutorialStep && IsOffTutorialChain(pos)) return;
    const FieldCell* cell = CellAt(pos);
    if (!cell || cell->Obstacle || cell->Kind == ChipKind::Empty) return;
    PointerDown = true;
    AddCellToChain(pos);
}

void Field::AddCellToChain(const CellPos& pos) {
    if (pos != SelectedCell) {
        PreviousCell = SelectedCell;
        SelectedCell = pos;
    }
    FieldCell* cell = CellAt(pos);
    // Going back over a marked cell moves the head there but unmarks nothing and plays no cue.
    if (!cell || cell->IsMarked()) return;
    GetFieldHooks().PlaySoundCueNumber(PickRandomSelectCue());
    if (!cell->IsHole()) {
        cell->Mark = CellMark::InChain;
        FieldCell* previous = CellAt(PreviousCell);
        if (cell->Kind == ChipKind::Wildcard) cell->LinkFrom = previous;
        // The first cell marked after a wildcard fixes the kind that may later leave it; see the
        // LinkTo test in OnMouseMove.
        if (previous && previous->Kind == ChipKind::Wildcard) previous->LinkTo = cell;
    }
    BuildBorderMesh(SelectionMesh, nullptr, true);
}

void Field::OnMouseMove(float x, float y) {
    CellPos pos = CellIndexAt(x, y);
    if (pos == SelectedCell) return;
    if (State == FieldState::TutorialStep && IsOffTutorialChain(pos)) return;
    const FieldCell* target = CellAt(pos);
    if (!target || target->Obstacle || target->Kind == ChipKind::Empty) return;
    const FieldCell* head = CellAt(SelectedCell);
    // Without a chain the head is null, so an unmarked cell cannot start one by a move alone. A
    // marked cell may be re-entered from any distance.
    if (!IsNeighbourCell(pos, SelectedCell) || !head) {
        if (target->IsMarked()) AddCellToChain(pos);
        return;
    }
    if (target->IsMarked()) {
        AddCellToChain(pos);
        return;
    }
    bool joins;
    if (head->Kind == ChipKind::Wildcard) {
        RejectOffCentreStep(pos, PointF(x, y));
        if (!pos.IsInside()) return;
        // A wildcard not yet linked onward accepts any kind.
        joins = !head->LinkTo || target->Kind == head->LinkTo->Kind || target->Kind == ChipKind::Wildcard;
    } else {
        const FieldCell* previous = CellAt(PreviousCell);
        joins = target->Kind == head->Kind || target->Kind == ChipKind::Wildcard ||
                (previous && IsNeighbourCell(pos, PreviousCell) && target->Kind == previous->Kind);
    }
    if (joins) AddCellToChain(pos);
}

void Field::RejectOffCentreStep(CellPos& pos, const PointF& point) const {
    // Diagonal steps pass unchecked. A straight step must come within 0.6 tile of the cell's
    // Position: with 100-unit tiles, an offset of (40, 40) is about 57 away and passes, (45, 45)
    // is about 64 and is rejected.
    if (std::abs(pos.row - SelectedCell.row) == 1 && std::abs(pos.col - SelectedCell.col) == 1) return;
    const FieldCell* cell = CellAt(pos);
    if (!cell) return;
    float dx = point.x - cell->Position.x;
    float dy = point.y - cell->Position.y;
    if (std::sqrt(dx * dx + dy * dy) > 0.6f * TileSize) pos = CellPos();
}

void Field::OnMouseUp() {
    int marked = CountMarked(false);
    bool accepted;
    if (State != FieldState::Play && HasTutorialStepLeft() && IsTutorialStepValid())
        accepted = marked == static_cast<int>(TutorialChains[TutorialStep].size());
    else
        accepted = marked >= 3;
    if (accepted)
        EnterState(FieldState::ResolveChain, StateDuration(FieldState::ResolveChain));
    else
        ClearSelection();
    SelectionMesh.clear();
}

void Field::ClearSelection() {
    for (auto& row : Cells) {
        for (FieldCell& cell : row) {
            cell.Mark = CellMark::None;
            // A LinkTo left behind would restrict which kinds may follow that wildcard in the next
            // chain.
            cell.LinkFrom = nullptr;
            cell.LinkTo = nullptr;
        }
    }
    SelectedCell = CellPos();
    PreviousCell = CellPos();
}
