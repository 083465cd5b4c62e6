#include "game/field/RandomOrder.h"

#include <cstdint>
#include <utility>

#include "engine/core/Random.h"

namespace {

// Rand() is never negative and below 2^15, and the lists are short. For a divisor d up to 2^16,
// floor(x * (floor(2^32 / d) + 1) / 2^32) is floor(x / d) for every such x (the error stays below
// 2^-17, under 1 / d): the same pick as the division, by a multiply.
constexpr unsigned MaxQuickDivisor = 64;

struct Reciprocals {
    uint64_t of[MaxQuickDivisor + 1] = {};
    constexpr Reciprocals() {
        for (unsigned d = 1; d <= MaxQuickDivisor; ++d) of[d] = (UINT64_C(1) << 32) / d + 1;
    }
};
constexpr Reciprocals QuickReciprocals;

unsigned Pick(unsigned count) {
    unsigned draw = static_cast<unsigned>(Rand());
    if (count > MaxQuickDivisor) return draw % count;
    unsigned quotient = static_cast<unsigned>((draw * QuickReciprocals.of[count]) >> 32);
    return draw - quotient * count;
}

template <class T>
void ShuffleList(std::vector<T>& list) {
    for (size_t i = 1; i < list.size(); ++i) std::swap(list[i], list[Pick(static_cast<unsigned>(i + 1))]);
}

}  // namespace

void RandomShuffle(std::vector<int>& list) {
    ShuffleList(list);
}

void RandomShuffle(std::vector<CellPos>& list) {
    ShuffleList(list);
}
