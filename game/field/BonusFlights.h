#pragma once
// Field rules: the bonuses in flight to their cells, kept apart from their pictures so that they land
// in the same frames with or without a screen.

#include <vector>

#include "engine/graphics/Geometry.h"
#include "game/field/FieldCell.h"

class Field;

// The bonuses in the air. A bonus becomes part of its cell only when its flight lands, so the
// flights are kept here, apart from the drawing, and land in the same frames with or without a
// screen. The effect host's frame step calls UpdateBonusFlights after the scene's update.
struct BonusFlight {
    Field* field = nullptr;
    CellPos target;
    int payload = 0;
    float delayMs = 0.0f;
    float timeLeftMs = 0.0f;
};

void SpawnLightningBonusFX(Field& field, const CellPos& cell, int type, const PointF& start);
void SpawnFireBonusFX(Field& field, float durationMs, const CellPos& cell, int type, float delayMs);
void SpawnWildcardBonusFX(Field& field, float durationMs, float delayMs, const CellPos& cell);

// Active flights count down; a finished one lands (in the frame after it reached 0, as effects
// end); a delayed one becomes active once its delay has passed.
void UpdateBonusFlights(float dtMs);
// Flights that have started (delayed ones not yet).
bool IsBonusFXFlying();
void CollectBonusFXTargets(const Field& field, std::vector<CellPos>& out);
// A field going away takes its flights with it.
void DropBonusFlights(const Field* field);
const std::vector<BonusFlight>& ActiveBonusFlights();
