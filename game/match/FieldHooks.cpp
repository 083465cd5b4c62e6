/*
 * Keeps the installed hooks behind a pointer that is never null, so users of GetFieldHooks need no
 * check. The caller keeps ownership of an installed object and must keep it alive.
 */
#include "game/match/FieldHooks.h"

#include <numeric>
#include <vector>

#include "engine/core/Random.h"
#include "game/match/RandomOrder.h"

namespace {

FieldHooks NoHooks;
FieldHooks* Installed = &NoHooks;

}  // namespace

void FieldHooks::ShuffleChipSprites(int setCount) {
    if (setCount <= 2) return;
    std::vector<int> permutation(setCount - 2);
    std::iota(permutation.begin(), permutation.end(), 0);
    // The order is thrown away; only the random draws matter.
    RandomShuffle(permutation);
}

FieldHooks& GetFieldHooks() {
    return *Installed;
}

void SetFieldHooks(FieldHooks* hooks) {
    Installed = hooks ? hooks : &NoHooks;
}
