/*
 * Holds the generator's single state word, starting at 1, and its accessors.
 */
#include "engine/core/Random.h"

namespace RandomState {
uint32_t value = 1;
}  // namespace RandomState

void SetRandState(uint32_t state) {
    RandomState::value = state;
}

uint32_t GetRandState() {
    return RandomState::value;
}
