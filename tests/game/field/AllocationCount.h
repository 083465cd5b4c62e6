#pragma once
// Field tests: a count of the test program's allocations, for the tests that want none.

// Every allocation of the test program is counted while CountAllocations is up
// (AllocationCount.cpp replaces the program's operator new and delete).
extern bool CountAllocations;
extern long Allocations;
