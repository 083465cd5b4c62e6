#include "game/match/FieldHooks.h"

#include <numeric>
#include <vector>

#include "engine/audio/SoundManager.h"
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
    RandomShuffle(permutation);
}

void FieldHooks::PlaySound(const std::string& name) {
    if (name.empty()) return;
    LoadSound(name);
    ::PlaySound(name);
}

void FieldHooks::PlaySoundDelayed(const std::string& name, float delayMs) {
    if (name.empty()) return;
    LoadSound(name);
    ::PlaySoundDelayed(delayMs, name);
}

FieldHooks& GetFieldHooks() {
    return *Installed;
}

void SetFieldHooks(FieldHooks* hooks) {
    Installed = hooks ? hooks : &NoHooks;
}
