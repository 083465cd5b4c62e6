/*
 * Holds the default hook behaviour and the pointer through which the rules reach the current
 * hooks. Installed starts at NoHooks and is never null, so GetFieldHooks needs no check. It does
 * not own what it points to: an installed object must be replaced before it is destroyed.
 */
#include "game/field/FieldHooks.h"

#include <numeric>
#include <vector>

#include "engine/core/Random.h"
#include "game/field/BonusFlights.h"
#include "game/field/Field.h"
#include "game/field/Level.h"
#include "game/field/RandomOrder.h"

namespace {

FieldHooks NoHooks;
FieldHooks* Installed = &NoHooks;

}  // namespace

void FieldHooks::ShuffleChipSprites(int setCount) {
    if (setCount <= 2) return;
    // The result is dropped; only the random draws matter. Nine sets shuffle seven entries.
    std::vector<int> permutation(setCount - 2);
    std::iota(permutation.begin(), permutation.end(), 0);
    RandomShuffle(permutation);
}

bool FieldHooks::IsBonusFXFlying() {
    // Without the leading :: this would call itself forever.
    return ::IsBonusFXFlying();
}

char FieldHooks::ChipEffectLetter(int kind) {
    return SubsetEffectLetter(kind, kind);
}

char SubsetEffectLetter(int kind, int entry) {
    if (kind == ChipKind::Wildcard) return 'a';
    if (kind == ChipKind::Hidden) return 'b';
    const std::vector<std::string>& subset = LevelInstance.Subset;
    if (entry >= 0 && entry < static_cast<int>(subset.size()) && !subset[entry].empty())
        return subset[entry][0];
    return '0';
}

FieldHooks& GetFieldHooks() {
    return *Installed;
}

void SetFieldHooks(FieldHooks* hooks) {
    Installed = hooks ? hooks : &NoHooks;
}
