/*
 * Carries bonuses to their cells over time. The spawn functions go through Launch, which files a
 * flight as delayed or active; UpdateBonusFlights then takes flights from delayed to active to
 * landed, and landing writes the payload into the cell. Both lists are shared by all fields and
 * hold raw Field pointers, so DropBonusFlights must run before a field is destroyed, or a later
 * landing would use a dangling pointer.
 */
#include "game/field/BonusFlights.h"

#include <algorithm>

#include "game/field/Field.h"
#include "game/field/FieldHooks.h"
#include "game/field/Level.h"
#include "game/field/SoundCue.h"

namespace {

std::vector<BonusFlight> Active;
std::vector<BonusFlight> Delayed;

void Launch(Field& field, const CellPos& cell, int payload, const PointF& start, float durationMs,
            float delayMs) {
    FieldCell* target = field.CellAt(cell);
    if (!target) return;
    // Follows the struct's member order, delay before duration, the reverse of the parameters;
    // both are floats, so a swap would still compile.
    BonusFlight flight{&field, cell, payload, delayMs, durationMs};
    if (delayMs > 0.0f)
        Delayed.push_back(flight);
    else
        Active.push_back(flight);
    FieldHooks& hooks = GetFieldHooks();
    hooks.ShowBonusFlight(*target, payload, start, durationMs, delayMs);
    hooks.PlaySoundCueNumber(CueBonusFull);
}

void Land(const BonusFlight& flight) {
    FieldCell* cell = flight.field->CellAt(flight.target);
    if (!cell) return;
    if (flight.payload == BonusType::MakeWildcard) {
        cell->Kind = ChipKind::Wildcard;
    } else {
        cell->Bonus = flight.payload;
        flight.field->SetCellClock(*cell, 0.0f);
    }
    flight.field->MovesDirty = true;
    GetFieldHooks().PlaySoundCueNumber(CueBonusField);
}

// Apart from the entry below, which most frames (nothing in the air) leave at once.
__attribute__((noinline)) void StepFlights(float dtMs) {
    // Most frames land nothing and start nothing: then every clock just counts down.
    bool lands = false;
    // Tested before the countdown: 50 ms left at 20 ms a frame goes 30, 10, 0 and lands on the
    // fourth step.
    for (const BonusFlight& flight : Active) lands |= flight.timeLeftMs <= 0.0f;
    bool starts = false;
    for (const BonusFlight& flight : Delayed) starts |= !(flight.delayMs - dtMs > 0.0f);
    if (!lands && !starts) {
        for (BonusFlight& flight : Active) flight.timeLeftMs = std::max(flight.timeLeftMs - dtMs, 0.0f);
        for (BonusFlight& flight : Delayed) flight.delayMs -= dtMs;
        return;
    }
    // Landed flights may start new ones (through the field); those wait for the next frame.
    size_t count = Active.size();
    for (size_t i = count; i-- > 0;) {
        if (Active[i].timeLeftMs <= 0.0f) {
            // Copied because the erase destroys the element Land would refer to. Walking
            // backwards, the erase shifts only entries already handled.
            BonusFlight flight = Active[i];
            Active.erase(Active.begin() + static_cast<long>(i));
            Land(flight);
        } else {
            Active[i].timeLeftMs = std::max(Active[i].timeLeftMs - dtMs, 0.0f);
        }
    }
    // Runs after the active loop, so a promoted flight keeps its full duration until the next
    // frame. A 50 ms delay at 20 ms a frame goes 30, 10, -10 and starts on the third; the
    // overshoot is not deducted.
    for (size_t i = Delayed.size(); i-- > 0;) {
        Delayed[i].delayMs -= dtMs;
        if (Delayed[i].delayMs > 0.0f) continue;
        Active.push_back(Delayed[i]);
        Delayed.erase(Delayed.begin() + static_cast<long>(i));
    }
}

}  // namespace

void SpawnLightningBonusFX(Field& field, const CellPos& cell, int type, const PointF& start) {
    Launch(field, cell, type, start, 550.0f, 0.0f);
}

void SpawnFireBonusFX(Field& field, float durationMs, const CellPos& cell, int type, float delayMs) {
    Launch(field, cell, type, PointF(), durationMs, delayMs);
}

void SpawnWildcardBonusFX(Field& field, float durationMs, float delayMs, const CellPos& cell) {
    Launch(field, cell, BonusType::MakeWildcard, PointF(), durationMs, delayMs);
}

void UpdateBonusFlights(float dtMs) {
    if (!Active.empty() || !Delayed.empty()) StepFlights(dtMs);
}

bool IsBonusFXFlying() {
    return !Active.empty();
}

void CollectBonusFXTargets(const Field& field, std::vector<CellPos>& out) {
    out.clear();
    for (const BonusFlight& flight : Active)
        if (flight.field == &field) out.push_back(flight.target);
}

void DropBonusFlights(const Field* field) {
    auto owned = [field](const BonusFlight& flight) { return flight.field == field; };
    Active.erase(std::remove_if(Active.begin(), Active.end(), owned), Active.end());
    Delayed.erase(std::remove_if(Delayed.begin(), Delayed.end(), owned), Delayed.end());
}

// Refers to the live list, so spawning, updating or dropping flights can invalidate iterators into
// it.
const std::vector<BonusFlight>& ActiveBonusFlights() {
    return Active;
}
