/*
 * Backs the program's scalar new with malloc and its delete with free, counting requests, failed
 * ones included, while the flag is up.
 */
#include "tests/game/field/AllocationCount.h"

#include <cstdlib>
#include <new>

bool CountAllocations = false;
long Allocations = 0;

// Array allocations stay with the sanitizer's own pair.
void* operator new(size_t size) {
    if (CountAllocations) ++Allocations;
    // malloc(0) may return null, which would look like exhausted memory.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new(size_t size, const std::nothrow_t&) noexcept {
    if (CountAllocations) ++Allocations;
    return std::malloc(size ? size : 1);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
