/*
 * Plays small levels with the levelsim program through the shell and checks its report on standard
 * output, its summary or errors on standard error, and its exit status. SetUp writes one level
 * both plain and scrambled, plus a scrambled gameplay file, and each test passes these to Run with
 * different options. Statuses checked are 0 for a finished report, 2 for bad input and 3 for a run
 * that did not end. Timings vary, so they are matched by pattern and never compared.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <regex>
#include <string>

#include "engine/core/FileSystem.h"
#include "tests/support/TempDir.h"

namespace {

struct SimResult {
    int status = -1;
    std::string out;
    std::string err;
};

// FullMoves fixes the length of a run, and the tests count on it: three runs of 12 moves must
// total 36. Subset and Random each list four entries, and Field has eight rows of eight.
const char* const LevelText =
    "<Level>\n{\nMode = 0\nSubset = r, g, b, y\nRandom = 1, 1, 1, 1\nFullMoves = 12\n"
    "CompleteScore = 2000\nSilverScore = 4000\nGoldScore = 6000\nField = {\n"
    "0 0 0 0 0 0 0 0\n0 0 0 0 0 0 0 0\n0 0 0 0 0 0 0 0\n0 0 0 0 0 0 0 0\n"
    "0 0 0 0 0 0 0 0\n0 0 0 0 0 0 0 0\n0 0 0 0 0 0 0 0\n0 0 0 0 0 0 0 0\n}\n}\n";

// These values must keep differing from the program's defaults in a way that shows in the report,
// or the comparison with a missing data folder fails.
const char* const GameplayText =
    "ScorePerTile = 50\nSelectedTilesMultiplier = 1, 1, 1, 1, 1.1, 1.2, 1.4\nScorePerWildcard = 1500\n"
    "TilesPerLightning = 5\nLightningBonus = 1\nTilesPerBomb = 10\nBombBonus = 6\nBombChain = 4\n"
    "WildcardAtStart = 1, 2\nBombAtStart = 1, 2\nLightningAtStart = 1, 2\n";

class Levelsim : public testing::Test {
protected:
    // The gameplay file goes under data, the folder that Data() names, and is scrambled as the
    // tool expects to read it.
    void SetUp() override {
        dir.Write("plain.lvl", LevelText);
        std::string scrambled = LevelText;
        ScrambleText(scrambled);
        dir.Write("scrambled.lvl", scrambled);
        std::string gameplay = GameplayText;
        ScrambleText(gameplay);
        dir.Write("data/gameplay.desc", gameplay);
    }
    SimResult Run(const std::string& arguments) {
        const char* build = std::getenv("CORBALUNE_BUILD_DIR");
        std::string tool = std::string(build ? build : ".") + "/bin/levelsim";
        std::string command = tool + " " + arguments + " >" + dir.File("stdout") + " 2>" + dir.File("stderr");
        int raw = std::system(command.c_str());
        SimResult result;
        // A tool that crashes gives -1 and so can't pass for one of the statuses expected below.
        result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        result.out = dir.Read("stdout");
        result.err = dir.Read("stderr");
        return result;
    }
    std::string Data() const { return "--data " + dir.File("data") + " "; }
    static size_t Lines(const std::string& text) {
        size_t count = 0;
        // Counts line ends, stepping over both characters of each. A last line without one isn't
        // counted, and an empty text gives 0.
        for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2)) ++count;
        return count;
    }

    TempDir dir;
};

TEST_F(Levelsim, TheSameInputsPrintTheSameReport) {
    SimResult first =
        Run(Data() + "--runs 3 --hints 24 --end-bonus --boosters 1,7 --plain " + dir.File("plain.lvl"));
    ASSERT_EQ(first.status, 0) << first.err;
    SimResult second =
        Run(Data() + "--runs 3 --hints 24 --end-bonus --boosters 1,7 --plain " + dir.File("plain.lvl"));
    // Only standard output is compared, as the summary on standard error holds the elapsed time.
    EXPECT_EQ(first.out, second.out);
    // One header and three runs make four lines.
    EXPECT_EQ(Lines(first.out), 4u);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(first.out.rfind("Booster\tMoves\tTime\tScore\tShuffles\t% complete\tUnique 3\t", 0), 0u);
    // A run's row opens with its boosters, 1 and 7 each followed by an underscore, then the 12
    // moves played.
    EXPECT_NE(first.out.find("\r\n1_7_\t12\t"), std::string::npos) << first.out;
    std::smatch match;
    ASSERT_TRUE(
        std::regex_search(first.err, match, std::regex("runs 3 moves (\\d+) ms (\\d+) moves/s (\\d+)\n")))
        << first.err;
    // The total is 3 runs * 12 moves = 36.
    EXPECT_EQ(match[1], "36");
}

TEST_F(Levelsim, AScrambledLevelPlaysLikeItsPlainText) {
    SimResult plain = Run(Data() + "--runs 2 --plain " + dir.File("plain.lvl"));
    SimResult scrambled = Run(Data() + "--runs 2 " + dir.File("scrambled.lvl"));
    ASSERT_EQ(plain.status, 0) << plain.err;
    ASSERT_EQ(scrambled.status, 0) << scrambled.err;
    // Same level, same number of runs: the reports can differ only if the scrambled text was read
    // wrongly.
    EXPECT_EQ(plain.out, scrambled.out);
}

TEST_F(Levelsim, TheFrameStepAndTheGameplayFileShapeTheRun) {
    SimResult fine = Run(Data() + "--runs 2 --plain " + dir.File("plain.lvl"));
    SimResult coarse = Run(Data() + "--runs 2 --step 33 --plain " + dir.File("plain.lvl"));
    // The folder none is never created, so this run has no gameplay file at all.
    SimResult defaults = Run("--data " + dir.File("none") + " --runs 2 --plain " + dir.File("plain.lvl"));
    ASSERT_EQ(defaults.status, 0) << "a missing data folder keeps the defaults";
    // Other lines may come before the summary, but it has to be a whole line and the last one.
    EXPECT_TRUE(
        std::regex_search(defaults.err, std::regex("(^|\n)runs 2 moves \\d+ ms \\d+ moves/s \\d+\n$")))
        << defaults.err;
    // Each run changes one thing against the fine one: first the frame step, then the gameplay
    // values. Equal output would mean that the option or the file was ignored.
    EXPECT_NE(fine.out, coarse.out);
    EXPECT_NE(fine.out, defaults.out);
}

TEST_F(Levelsim, NoRunsPrintsTheHeaderOnly) {
    SimResult result = Run(Data() + "--runs 0 --plain " + dir.File("plain.lvl"));
    ASSERT_EQ(result.status, 0);
    // The header is printed even when no run follows.
    EXPECT_EQ(Lines(result.out), 1u);
    EXPECT_NE(result.err.find("runs 0 moves 0 "), std::string::npos);
}

TEST_F(Levelsim, BadArgumentsExitWithTwoAndOneLine) {
    // Covers no arguments, values out of range or not numeric, an unknown option, an option
    // without its value and a file that doesn't exist.
    const char* cases[] = {"",
                           "--hints 101 x.lvl",
                           "--step 0 x.lvl",
                           "--runs -1 x.lvl",
                           "--boosters 4,x x.lvl",
                           "--frobnicate x.lvl",
                           "--runs",
                           "missing.lvl"};
    for (const char* arguments : cases) {
        SimResult result = Run(arguments);
        EXPECT_EQ(result.status, 2) << arguments;
        // The message has to open with the program's name, and a single line feed shows that it is
        // one line.
        EXPECT_EQ(result.err.rfind("levelsim: ", 0), 0u) << arguments;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
        // Nothing may reach standard output, so a script that collects reports never picks up part
        // of one.
        EXPECT_TRUE(result.out.empty()) << arguments;
    }
}

// A folder, a file without a level, and a level read the wrong way each get their own line.
TEST_F(Levelsim, UnreadableLevelsExitWithTwoAndSayWhy) {
    dir.Write("notalevel.lvl", "<Pack>\n{\n}\n");
    // Writing the empty file creates its parent, which gives the test a real folder to pass as a
    // level.
    dir.Write("folder/keep", "");
    // Each case pairs the arguments with a phrase looked for anywhere in the message, so the path
    // around it doesn't matter.
    const struct {
        std::string arguments;
        const char* says;
    } cases[] = {
        {"--plain " + dir.File("notalevel.lvl"), "holds no <Level> record"},
        {dir.File("folder"), "cannot read the level file"},
        {"--plain " + dir.File("folder"), "cannot read the level file"},
        {dir.File("plain.lvl"), "is plain text; give --plain"},
        {"--plain " + dir.File("scrambled.lvl"), "is scrambled; play it without --plain"},
    };
    for (const auto& c : cases) {
        SimResult result = Run(Data() + c.arguments);
        EXPECT_EQ(result.status, 2) << c.arguments;
        EXPECT_NE(result.err.find(c.says), std::string::npos) << result.err;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
        EXPECT_TRUE(result.out.empty()) << c.arguments;
    }
}

// A timed level far longer than the ten hours a run may take: its row is printed, the status says
// the run did not end.
TEST_F(Levelsim, ARunThatDoesNotEndExitsWithThree) {
    // FullTime takes the place of FullMoves here. Read as seconds, 80000 is a little over 22
    // hours, well past the limit of ten. The small board and the coarse step keep the simulation
    // itself short.
    dir.Write("long.lvl",
              "<Level>\n{\nMode = 0\nSubset = r, g, b\nRandom = 1, 1, 1\nFullTime = 80000\n"
              "CompleteScore = 2000\nSilverScore = 4000\nGoldScore = 6000\nField = {\n"
              "0 0 0 - - - - -\n0 0 0 - - - - -\n0 0 0 - - - - -\n}\n}\n");
    SimResult result = Run(Data() + "--plain --step 66 " + dir.File("long.lvl"));
    EXPECT_EQ(result.status, 3);
    // The header and one row: without --runs a single run is played, and its row is kept despite
    // the failure status.
    EXPECT_EQ(Lines(result.out), 2u);
    EXPECT_NE(result.err.find("did not end within ten hours"), std::string::npos) << result.err;
}

}  // namespace
