/*
 * Leads the player through a level's tutorial: chains of cells to follow, trails that highlight
 * cells, and a staged lesson in using an in-game action. SetTutorialChains rewinds the shared
 * TutorialStep, which indexes both the chains and the highlights. ActionTutorialStage runs from 0
 * to 2 while the lesson is on, and AdvanceActionTutorial moves it together with TutorialStep
 * before ShowTutorialStep draws the next target.
 */
#include <algorithm>

#include "engine/core/TileSize.h"
#include "game/field/Field.h"
#include "game/field/FieldHooks.h"
#include "game/field/Level.h"

namespace {

// Consecutive (row, col) pairs; a lone trailing number is dropped.
std::vector<CellList> PairsToChains(const std::vector<std::vector<int>>& lists) {
    std::vector<CellList> chains;
    for (const auto& list : lists) {
        CellList chain;
        for (size_t i = 0; i + 1 < list.size(); i += 2) chain.emplace_back(list[i], list[i + 1]);
        chains.push_back(chain);
    }
    return chains;
}

}  // namespace

void Field::SetTutorialChains(const std::vector<std::vector<int>>& lists) {
    TutorialChains = PairsToChains(lists);
    TutorialStep = 0;
    ActionTutorial = false;
    // Stage 3 is outside the running range 0 to 2, so the action lesson starts switched off.
    ActionTutorialStage = 3;
}

void Field::SetTutorialHighlights(const std::vector<std::vector<int>>& lists) {
    GetFieldHooks().ClearFieldFX();
    TutorialHighlights = PairsToChains(lists);
}

bool Field::IsTutorialStepValid() const {
    if (!HasTutorialStepLeft()) return false;
    const CellList& chain = TutorialChains[TutorialStep];
    // Only the first cell is checked here, so code that walks the whole chain has to test the
    // others itself.
    return !chain.empty() && chain.front().IsInside();
}

void Field::GetTutorialStepRect(RectF& out) const {
    out = RectF();
    if (!IsTutorialStepValid()) return;
    bool first = true;
    for (const CellPos& pos : TutorialChains[TutorialStep]) {
        const FieldCell* cell = CellAt(pos);
        if (!cell) continue;
        const PointF& p = cell->Position;
        // The first cell seeds the box; growing the default rectangle instead would drag its own
        // corners in.
        if (first) {
            out = RectF(p.x, p.y, p.x, p.y);
            first = false;
        }
        out.x1 = std::min(out.x1, p.x);
        out.y1 = std::min(out.y1, p.y);
        out.x2 = std::max(out.x2, p.x);
        out.y2 = std::max(out.y2, p.y);
    }
    // Half a tile is added on each side: x positions 100 and 200 with a tile of 80 give 60 to 240.
    float half = TileSize * 0.5f;
    out = RectF(out.x1 - half, out.y1 - half, out.x2 + half, out.y2 + half);
}

void Field::ShowTutorialStep() {
    FieldHooks& hooks = GetFieldHooks();
    // A negative step turns into a huge unsigned number, so this one test rejects it too.
    if (static_cast<unsigned>(TutorialStep) < TutorialHighlights.size()) {
        std::vector<PointF> points;
        for (const CellPos& pos : TutorialHighlights[TutorialStep])
            if (const FieldCell* cell = CellAt(pos)) points.push_back(cell->Position);
        hooks.SpawnTutorialTrail(points, false);
    }
    bool running = ActionTutorialStage >= 0 && ActionTutorialStage <= 2;
    if (!running) {
        if (!LevelInstance.InGameActionTutorial.empty() && TutorialStep == 0) {
            hooks.ClearFieldFX();
            for (const PointF& point : ActionButtonPoints) hooks.SpawnTutorialTrail({point}, true);
        }
        return;
    }
    hooks.ClearFieldFX();
    hooks.SpawnTutorialTrail({GetTutorialTargetPoint()}, true);
}

// Stage 1 accepts only the first cell of the current chain, stage 2 only DETONATE; at other stages
// everything passes.
bool Field::IsActionTutorialTarget(int action, const CellPos& pos) const {
    if (ActionTutorialStage == 1) {
        if (!HasTutorialStepLeft() || TutorialChains[TutorialStep].empty()) return false;
        return pos == TutorialChains[TutorialStep].front();
    }
    if (ActionTutorialStage == 2) return action == InGameAction::DETONATE;
    return true;
}

void Field::AdvanceActionTutorial() {
    if (ActionTutorialStage < 0 || ActionTutorialStage > 2) return;
    // Both counters move: from step 0 and stage 0, stage 1 reads TutorialChains[1]. Leaving stage
    // 2 gives 3, which ends the lesson.
    ++TutorialStep;
    ++ActionTutorialStage;
    ShowTutorialStep();
}

bool Field::IsActionTutorialActive() const {
    return (ActionTutorialStage == 1 && State == FieldState::ChooseTarget) ||
           (ActionTutorialStage == 2 && State == FieldState::Play);
}

PointF Field::GetTutorialTargetPoint() const {
    // Without a usable chain cell, stage 1 falls through to its entry in ActionButtonPoints.
    if (ActionTutorialStage == 1 && HasTutorialStepLeft() && !TutorialChains[TutorialStep].empty()) {
        if (const FieldCell* cell = CellAt(TutorialChains[TutorialStep].front())) return cell->Position;
    }
    if (static_cast<unsigned>(ActionTutorialStage) < ActionButtonPoints.size())
        return ActionButtonPoints[ActionTutorialStage];
    return PointF();
}
