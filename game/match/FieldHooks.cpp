#include "game/match/FieldHooks.h"

#include <numeric>
#include <vector>

#include "engine/core/Random.h"
#include "game/match/RandomOrder.h"

namespace {

FieldHooks NoHooks;
FieldHooks* Installed = &NoHooks;
int LastSelectOffset = 0;
int LastMatchOffset = 0;

// A random offset that never repeats the previous one.
int PickOffset(int count, int& last) {
    int offset = Rand() % count;
    if (offset == last) offset = (offset + 1) % count;
    last = offset;
    return offset;
}

}  // namespace

void FieldHooks::ShuffleChipSprites(int setCount) {
    if (setCount <= 2) return;
    std::vector<int> permutation(setCount - 2);
    std::iota(permutation.begin(), permutation.end(), 0);
    RandomShuffle(permutation);
}

FieldHooks& GetFieldHooks() {
    return *Installed;
}

void SetFieldHooks(FieldHooks* hooks) {
    Installed = hooks ? hooks : &NoHooks;
}

void PlayRandomSelectCue() {
    GetFieldHooks().PlaySoundCueNumber(4 + PickOffset(2, LastSelectOffset));
}

void PlayRandomMatchCue() {
    GetFieldHooks().PlaySoundCueNumber(39 + PickOffset(2, LastMatchOffset));
}

void ResetRandomCues() {
    LastSelectOffset = 0;
    LastMatchOffset = 0;
}
