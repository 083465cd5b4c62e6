#pragma once
// Engine core: the game's one random generator, the same numbers on every machine and in every tool.

#include <cstdint>

// The game's one random generator: a 15-bit linear congruential generator, so that
// "Rand() % n" and "Rand() * range / 32767" draw the same numbers on every machine.
// The game never seeds it; tests may set and read its state.
constexpr int RandMax = 0x7FFF;

namespace RandomState {
// Only Rand, SetRandState and GetRandState touch it.
extern uint32_t value;
}  // namespace RandomState

// In the header: the rules draw a number at almost every step, and a call costs more than the draw.
inline int Rand() {
    RandomState::value = RandomState::value * 214013u + 2531011u;
    return static_cast<int>((RandomState::value >> 16) & 0x7FFF);
}
void SetRandState(uint32_t state);
uint32_t GetRandState();
