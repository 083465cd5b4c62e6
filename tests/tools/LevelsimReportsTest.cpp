// The automatic player's reports for every shipped level under several option sets, compared byte
// for byte with reports kept in tests/tools/levelsim_reports: a change meant to make the rules run
// faster must not change a single move. When the levels or the gameplay file are retuned, record
// the reports again with CORBALUNE_RECORD_LEVELSIM_REPORTS=1 and review the differences.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/TempDir.h"

namespace {

const char* const Levels[] = {"level0101", "level0102", "level0103", "level0104", "level0105", "level0106",
                              "level0201", "level0202", "level0203", "level0204", "level0205", "level0206"};

struct OptionSet {
    const char* name;
    const char* arguments;
};

// Hint pools, the end-of-level bonus, boosters (the random FROM_FRIENDS one included) and frame steps.
const OptionSet OptionSets[] = {
    {"plain", "--runs 20"},
    {"hints50", "--runs 20 --hints 50"},
    {"hints100-endbonus", "--runs 10 --hints 100 --end-bonus"},
    {"boosters123-step33", "--runs 10 --boosters 1,2,3 --step 33"},
    {"mixed", "--runs 10 --boosters 7,15,16 --hints 25 --step 5 --end-bonus"},
};

struct ReportCase {
    std::string level;
    OptionSet options;
};

std::vector<ReportCase> AllCases() {
    std::vector<ReportCase> cases;
    for (const char* level : Levels)
        for (const OptionSet& options : OptionSets) cases.push_back({level, options});
    return cases;
}

std::string EnvOr(const char* name, const char* fallback) {
    const char* value = std::getenv(name);
    return value && *value ? value : fallback;
}

std::string ReadFile(const std::string& path, bool& ok) {
    std::ifstream file(path, std::ios::binary);
    ok = bool(file);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

class LevelsimReports : public testing::TestWithParam<ReportCase> {};

TEST_P(LevelsimReports, MatchTheRecordedReport) {
    const ReportCase& c = GetParam();
    std::string build = EnvOr("CORBALUNE_BUILD_DIR", ".");
    std::string source = EnvOr("CORBALUNE_SOURCE_DIR", "..");
    std::string level = build + "/data/" + c.level + ".lvl";
    bool ok = false;
    ReadFile(level, ok);
    if (!ok) GTEST_SKIP() << "no data folder in " << build;
    TempDir dir;
    std::string command = build + "/bin/levelsim --data " + build + "/data " + c.options.arguments + " " +
                          level + " >" + dir.File("report") + " 2>" + dir.File("stderr");
    int raw = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << command << "\n" << dir.Read("stderr");
    std::string report = dir.Read("report");
    std::string recorded =
        source + "/tests/tools/levelsim_reports/" + c.level + "." + c.options.name + ".txt";
    if (std::getenv("CORBALUNE_RECORD_LEVELSIM_REPORTS")) {
        std::ofstream(recorded, std::ios::binary) << report;
        return;
    }
    std::string expected = ReadFile(recorded, ok);
    ASSERT_TRUE(ok) << "no recorded report " << recorded;
    EXPECT_EQ(report, expected) << command;
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, LevelsimReports, testing::ValuesIn(AllCases()),
                         [](const testing::TestParamInfo<ReportCase>& info) {
                             std::string name = info.param.level + "_" + info.param.options.name;
                             for (char& ch : name)
                                 if (ch == '-') ch = '_';
                             return name;
                         });

}  // namespace
