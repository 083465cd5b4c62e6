/*
 * Handles the in-game actions from selection to payment. CheckActionTutorial opens the choice of a
 * target, CanApplyInGameAction judges the target, and UseInGameAction settles the price, applies
 * the action, records it in the session and charges the gold. UseInGameAction does not repeat the
 * target check, so a caller has to make it first.
 */
#include "game/match/Field.h"
#include "game/match/FieldHooks.h"
#include "game/match/GameplayParams.h"
#include "game/match/Level.h"

namespace {

bool IsBuyable(int action) {
    return action == InGameAction::SHUFFLE_FIELD ||
           (action >= InGameAction::SHOW_FIELD && action <= InGameAction::ADD_FIREBALL);
}

// The level's fireball list may name no fireball kind (or its index lies outside the list).
bool HasFireballKind() {
    int value = Gameplay.BombBonus.ValueOr(0);
    return value >= BonusType::Fireball3x3 && value <= BonusType::Fireball5x5;
}

}  // namespace

void Field::CheckActionTutorial() {
    int action = SelectedAction;
    if (!IsBuyable(action)) return;
    // Stages 0 to 2 are the running tutorial; outside them any buyable action may choose a target,
    // whatever the state.
    bool tutorialOff = ActionTutorialStage < 0 || ActionTutorialStage > 2;
    if (State == FieldState::Play || tutorialOff ||
        (ActionTutorialStage == 0 && action == InGameAction::ADD_FIREBALL) ||
        (ActionTutorialStage == 2 && action == InGameAction::DETONATE))
        EnterState(FieldState::ChooseTarget, -1.0f);
}

bool Field::CanApplyInGameAction(int action, const CellPos& pos) const {
    // Detonation concerns the whole field, so pos is ignored.
    if (action == InGameAction::DETONATE) return HasBonusTile();
    if (action != InGameAction::ADD_FIREBALL) return true;
    const FieldCell* cell = CellAt(pos);
    // A chip that already carries a bonus is refused, so a fireball cannot replace it.
    return cell && cell->IsChip() && cell->Bonus == BonusType::None && IsActionTutorialTarget(action, pos);
}

void Field::UseInGameAction(int action, const CellPos& pos) {
    int price = InGameActionPriceFor(action);
    if (ActionTutorial ||
        ((ActionTutorialStage == 0 || ActionTutorialStage == 1) && action == InGameAction::ADD_FIREBALL) ||
        (ActionTutorialStage == 2 && action == InGameAction::DETONATE))
        price = 0;
    // A fireball without a kind puts nothing on the chip: nothing to pay for.
    if (action == InGameAction::ADD_FIREBALL && !HasFireballKind()) price = 0;
    // A price of 0 also marks the use as free, which keeps it out of OnInGameActionUsed. The
    // session record and the toggle release below happen either way.
    ApplyInGameAction(action, pos, price == 0);
    LevelInstance.Session.InGameActions.push_back(action);
    FieldHooks& hooks = GetFieldHooks();
    hooks.SpendGold(price);
    hooks.ReleaseActionToggle();
}

void Field::ApplyInGameAction(int action, const CellPos& pos, bool free) {
    // Compares the declaration order of the states. In a later state the shuffle or gravity change
    // ends the current state at once; otherwise only the flag or the new direction is set.
    bool afterTutorialStep = static_cast<int>(State) > static_cast<int>(FieldState::TutorialStep);
    switch (action) {
        case InGameAction::SHUFFLE_FIELD:
            ShuffleRequested = true;
            if (afterTutorialStep) OnStateTimeout();
            break;
        case InGameAction::CHANGE_GRAVITY:
            Gravity = Gravity == GravityDirection::Down ? GravityDirection::Right : GravityDirection::Down;
            if (afterTutorialStep) OnStateTimeout();
            break;
        case InGameAction::SHOW_FIELD:
            EnterState(FieldState::ShowField, -1.0f);
            break;
        case InGameAction::SKIP_LEVEL:
            LevelInstance.Skip();
            EnterState(FieldState::Won, StateDuration(FieldState::Won));
            break;
        case InGameAction::DETONATE:
            EnterState(FieldState::Detonate, StateDuration(FieldState::Detonate));
            break;
        case InGameAction::ADD_FIREBALL:
            // A position outside the field changes nothing, yet a paid use is still reported
            // below.
            if (FieldCell* cell = CellAt(pos)) {
                cell->Bonus = RandomFireballType();
                cell->Clock = 0.0f;
            }
            break;
        default:
            break;
    }
    if (!free && IsBuyable(action)) GetFieldHooks().OnInGameActionUsed(action);
}
