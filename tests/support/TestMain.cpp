#include <cstdlib>

#include <gtest/gtest.h>

#include "LsanSuppressions.h"

// Built in so that a test program started by hand reports the same as under the test script.
extern "C" const char* __lsan_default_suppressions() { return LsanSuppressions; }

// Tests find the source and build folders and use the silent audio driver, whether ctest
// or a developer starts the program.
int main(int argc, char** argv) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("CORBALUNE_SOURCE_DIR", CORBALUNE_TEST_SOURCE_DIR, 0);
    setenv("CORBALUNE_BUILD_DIR", CORBALUNE_TEST_BUILD_DIR, 0);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
