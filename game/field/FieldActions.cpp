/*
 * Decides when an in-game action may be chosen or used, what it costs, and what it does to the
 * field. CheckActionTutorial starts the wait for a target and CancelChooseTarget ends it.
 * UseInGameAction fixes the price, applies the action, then records and charges it through the
 * hooks; it does not ask CanApplyInGameAction, so that is up to the caller.
 */
#include "game/field/Field.h"
#include "game/field/FieldHooks.h"
#include "game/field/GameplayParams.h"
#include "game/field/Level.h"

namespace {

bool IsBuyable(int action) {
    // The range test relies on the enum's order: a value placed between SHOW_FIELD and
    // ADD_FIREBALL becomes buyable too.
    return action == InGameAction::SHUFFLE_FIELD ||
           (action >= InGameAction::SHOW_FIELD && action <= InGameAction::ADD_FIREBALL);
}

// Purchase events of the analytics: spent, then bought or taken free; the item is 200 + action.
constexpr int PurchaseSpent = 27;
constexpr int PurchaseBought = 23;
constexpr int PurchaseFree = 25;
constexpr int ActionPurchaseItem = 200;

}  // namespace

// Only Play, or the tutorial step that asks for this action, may wait for a target: from any other
// state ChooseTarget would skip that state's exit (a resolving chain would keep its chips).
void Field::CheckActionTutorial() {
    int action = SelectedAction;
    if (!IsBuyable(action)) return;
    // Stage 0 asks for the fireball and stage 2 for the detonation; in stage 1 a tutorial step
    // opens no target choice.
    bool asked = State == FieldState::TutorialStep &&
                 ((ActionTutorialStage == 0 && action == InGameAction::ADD_FIREBALL) ||
                  (ActionTutorialStage == 2 && action == InGameAction::DETONATE));
    if (State == FieldState::Play || asked) EnterState(FieldState::ChooseTarget, -1.0f);
}

bool Field::IsActionTutorialRunning() const {
    return ActionTutorialStage >= 0 && ActionTutorialStage <= 2;
}

bool Field::AcceptsActions() const {
    if (State == FieldState::Play) return true;
    return IsActionTutorialRunning() &&
           (State == FieldState::TutorialStep || State == FieldState::ChooseTarget);
}

int Field::ActionPrice(int action) const {
    if (ActionTutorial) return 0;
    if (action == InGameAction::ADD_FIREBALL && (ActionTutorialStage == 0 || ActionTutorialStage == 1))
        return 0;
    if (action == InGameAction::DETONATE && ActionTutorialStage == 2) return 0;
    // A fireball without a kind puts nothing on the chip (the scene does not offer it then).
    if (action == InGameAction::ADD_FIREBALL && !HasFireballKind()) return 0;
    return InGameActionPriceFor(action);
}

void Field::CancelChooseTarget() {
    // Cleared before the timeout runs, so that the code it calls finds no action chosen.
    SelectedAction = InGameAction::None;
    if (State == FieldState::ChooseTarget) OnStateTimeout();
}

bool Field::CanApplyInGameAction(int action, const CellPos& pos) const {
    if (action == InGameAction::DETONATE) return HasBonusTile();
    // Outside a Memory level nothing would end the show.
    if (action == InGameAction::SHOW_FIELD) return LevelInstance.Mode == LevelMode::Memory;
    if (action != InGameAction::ADD_FIREBALL) return true;
    // Only the fireball looks at the position; one off the board gives null and is refused.
    const FieldCell* cell = CellAt(pos);
    return cell && cell->IsChip() && cell->Bonus == BonusType::None && IsActionTutorialTarget(action, pos);
}

void Field::UseInGameAction(int action, const CellPos& pos) {
    // Read once, before the action changes the field, so the free flag, the charge and the events
    // all agree.
    int price = ActionPrice(action);
    ApplyInGameAction(action, pos, price == 0);
    LevelInstance.Session.InGameActions.push_back(action);
    FieldHooks& hooks = GetFieldHooks();
    hooks.SpendGold(price);
    hooks.ReleaseActionToggle();
    int item = ActionPurchaseItem + action;
    // A price of 50 for action 3 sends events 27 and 23 with item 203; a price of 0 sends event 25
    // alone.
    if (price >= 1) hooks.PurchaseEvent(PurchaseSpent, item, price);
    hooks.PurchaseEvent(price >= 1 ? PurchaseBought : PurchaseFree, item, price);
}

void Field::ApplyInGameAction(int action, const CellPos& pos, bool free) {
    // Compares the numbers of FieldState, so their order matters: ChooseTarget (10) is cut short
    // by a timeout, while Play (1) and TutorialStep (4) carry on.
    bool afterTutorialStep = static_cast<int>(State) > static_cast<int>(FieldState::TutorialStep);
    switch (action) {
        case InGameAction::SHUFFLE_FIELD:
            // Only a request; the chips are not moved here.
            ShuffleRequested = true;
            if (afterTutorialStep) OnStateTimeout();
            break;
        case InGameAction::CHANGE_GRAVITY:
            // Switches between Down and Right; any other direction turns to Down.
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
            if (FieldCell* cell = CellAt(pos)) {
                cell->Bonus = RandomFireballType();
                // Pending frame steps are handed out first, or the next catch-up would add them to
                // the new 0 and the clock would start ahead.
                CatchUpClocks();
                cell->Clock = 0.0f;
            }
            break;
        default:
            break;
    }
    if (!free && IsBuyable(action)) GetFieldHooks().OnInGameActionUsed(action);
}
