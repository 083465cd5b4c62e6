#pragma once
// Engine core: the game's one random generator, the same numbers on every machine and in every tool.

#include <cstdint>

// The game's one random generator: a 15-bit linear congruential generator, so that
// "Rand() % n" and "Rand() * range / 32767" draw the same numbers on every machine.
// The game never seeds it; tests may set and read its state.
constexpr int RandMax = 0x7FFF;

int Rand();
void SetRandState(uint32_t state);
uint32_t GetRandState();
