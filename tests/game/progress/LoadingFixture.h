#pragma once
// Progress tests: the loading road from the start, over the test's own folders and recording hooks.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/graphics/NullRenderer.h"
#include "game/progress/LoadingSteps.h"
#include "tests/support/TempDir.h"

// A data folder and a save folder of the test's own, a null renderer of a chosen size, the
// loading road from the start, and hooks that write what they are called with into Calls.
class LoadingFixture : public testing::Test {
public:
    static std::vector<std::string> Calls;
    // What the settings hook answers.
    static LoadingOptions Options;

    void WritePlain(const std::string& name, const std::string& bytes);

protected:
    void SetUp() override;
    void TearDown() override;

    void SetScreen(int width, int height);
    // Scrambled, as the data folder holds it.
    void WriteScrambled(const std::string& name, const std::string& text);
    // UTF-16LE with the mark FF FE.
    void WriteWide(const std::string& name, const std::u16string& text);
    // Every hook of the loading road records its call.
    void InstallRecordingHooks();
    // LoadStep until LoadingStep reaches step (or the step does not move).
    void RunStepsUntil(int step);

    TempDir dir;
    // The folder of dir that the writers fill and DataFolder names.
    std::string dataSub = "data";
    NullRenderer* renderer = nullptr;
};
