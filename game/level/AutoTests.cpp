/*
 * Reads the automatic test cases from a desc file and turns the runs of each into a text report.
 * LoadAutoTests builds one AutoTest per matching section, and the constructor puts the header into
 * Lines at once. The scenes then add a row as a run is released and call SaveResults when they
 * leave the case. AutoTests, CurrentAutoTest and the stop flag are shared with those scenes, which
 * index the list afresh instead of keeping pointers.
 */
#include "game/level/AutoTests.h"

#include <algorithm>
#include <ctime>

#include "engine/core/Clock.h"
#include "engine/core/DescFile.h"
#include "engine/core/FileSystem.h"
#include "engine/core/Log.h"
#include "game/field/AutoPlayRun.h"
#include "game/field/Field.h"
#include "game/field/Level.h"
#include "game/level/GameSceneHooks.h"
#include "game/level/GameTextures.h"

std::vector<AutoTest> AutoTests;
int CurrentAutoTest = 0;
bool AutoTestStopRequested = false;
AutoTestHooks AutoTestHookTable;

namespace {

const char* const AutoTestTag = "<AutoTest>";

// levelsim accepts the same range, so every case can be replayed there.
constexpr int MaxHintPoolPercent = 100;

// 7 gives "07" and 12 gives "12"; a negative value would come out as "0-1".
std::string TwoDigits(int value) {
    return (value < 10 ? "0" : "") + std::to_string(value);
}

}  // namespace

AutoTest::AutoTest() {
    WriteHeader();
}

AutoTest::AutoTest(const DescFile& section) {
    Load(section);
    WriteHeader();
}

void AutoTest::Load(const DescFile& section) {
    section.GetString("Pack", Pack);
    section.GetInt("Level", Level);
    section.GetInt("Runs", Runs);
    // A percentage of 150 in the file is stored as 100, and -5 as 0.
    if (section.GetInt("GoodHintsPctg", GoodHintsPctg))
        GoodHintsPctg = std::clamp(GoodHintsPctg, 0, MaxHintPoolPercent);
    std::string value;
    if (section.GetString("AddEndLevelBonus", value)) ParseBool(value, AddEndLevelBonus);
    section.GetIntList("Boosters", Boosters);
}

void AutoTest::WriteHeader() {
    Lines.push_back(AutoTestHeaderLine());
}

void AutoTest::AddResultRow() {
    Lines.push_back(AutoTestResultRow(Boosters));
}

bool AutoTest::SaveResults() const {
    std::string text;
    // The last row ends in CRLF too.
    for (const std::string& line : Lines) text += line + "\r\n";
    // The name comes from the file: the registry refuses anything that is not a plain file name.
    std::string name = AutoTestReportName(Pack, Level, ReadWallClock().seconds);
    if (FileSystemInstance.GetSaveRoot().WriteTextFile(name, text, false)) return true;
    // The name is not repeated: it may hold anything the file held.
    DebugLog("autotests: the report of level %d of a pack could not be written\n", Level);
    return false;
}

std::string AutoTestReportName(const std::string& pack, int level, int64_t unixSeconds) {
    std::time_t seconds = static_cast<std::time_t>(unixSeconds);
    std::tm local = {};
    localtime_r(&seconds, &local);
    // tm_year counts from 1900 and tm_mon from 0. Pack "a", level 3, on 5 March 2024 at 07:08:09
    // gives "autotest_a3_20240305070809.txt"; two reports of that level within one second share a
    // name.
    std::string stamp = std::to_string(local.tm_year + 1900) + TwoDigits(local.tm_mon + 1) +
                        TwoDigits(local.tm_mday) + TwoDigits(local.tm_hour) + TwoDigits(local.tm_min) +
                        TwoDigits(local.tm_sec);
    return "autotest_" + pack + std::to_string(level) + "_" + stamp + ".txt";
}

void LoadAutoTests(const std::string& fileName) {
    std::string text;
    if (!FileSystemInstance.ReadText(fileName, text, false)) return;
    DescFile document(text);
    bool enabled = false;
    std::string value;
    if (document.GetString("Enabled", value)) ParseBool(value, enabled);
    std::string tag;
    DescFile section;
    // Sections are appended, so a second load without ResetAutoTests keeps the earlier cases.
    while (document.NextBlock(tag, section))
        if (tag == AutoTestTag) AutoTests.emplace_back(section);
    // Without a case the start scene would have nothing to run and the game would never start.
    if (enabled && AutoTests.empty())
        DebugLog("autotests: %s is enabled but holds no case\n", fileName.c_str());
    AutoTestEnabled = enabled && !AutoTests.empty();
}

void ResetAutoTests() {
    AutoTests.clear();
    CurrentAutoTest = 0;
    AutoTestStopRequested = false;
    AutoTestEnabled = false;
    StartAutoTestSceneInstance.RunPrepared = false;
    StartAutoTestSceneInstance.QuitWhenDone = true;
}
