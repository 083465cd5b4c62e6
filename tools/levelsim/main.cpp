// levelsim: plays a level with the automatic player, headless, and prints the automatic test report.
// Everything it plays is the game's own code; this file only reads options and files and keeps time.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/FileSystem.h"
#include "game/match/AutoPlayField.h"
#include "game/match/AutoPlayRun.h"
#include "game/match/GameplayParams.h"
#include "game/match/Level.h"
#include "game/match/Obstacle.h"

namespace {

struct Options {
    std::string data = "build/data";
    int runs = 1;
    int hints = 0;
    bool endBonus = false;
    std::vector<int> boosters;
    int stepMs = 16;
    bool plain = false;
    std::string level;
};

// A level that never ends would hold the tool for ever: ten hours of play is far past any level.
constexpr double MaxRunMs = 10.0 * 3600.0 * 1000.0;

const char* const Usage =
    "usage: levelsim [--data DIR] [--runs N] [--hints PCT] [--end-bonus] [--boosters 4,7] [--step MS] "
    "[--plain] "
    "LEVEL\n";

bool Fail(const std::string& reason) {
    std::fprintf(stderr, "levelsim: %s\n%s", reason.c_str(), Usage);
    return false;
}

bool ParseNumber(const std::string& text, int low, int high, int& out) {
    if (text.empty() || text.size() > 9) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    int value = std::atoi(text.c_str());
    if (value < low || value > high) return false;
    out = value;
    return true;
}

bool ParseBoosters(const std::string& text, std::vector<int>& out) {
    out.clear();
    std::string token;
    for (size_t i = 0; i <= text.size(); ++i) {
        char c = i < text.size() ? text[i] : ',';
        if (c != ',' && c != ' ') {
            token += c;
            continue;
        }
        if (token.empty()) continue;
        int id;
        if (!ParseNumber(token, 0, 99, id)) return false;
        out.push_back(id);
        token.clear();
    }
    return true;
}

bool ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        bool hasValue = i + 1 < argc;
        if (arg == "--end-bonus") {
            options.endBonus = true;
        } else if (arg == "--plain") {
            options.plain = true;
        } else if (arg == "--data" || arg == "--runs" || arg == "--hints" || arg == "--boosters" ||
                   arg == "--step") {
            if (!hasValue) return Fail(arg + " needs a value");
            std::string value = argv[++i];
            bool ok = true;
            if (arg == "--data")
                options.data = value;
            else if (arg == "--runs")
                ok = ParseNumber(value, 0, 1000000, options.runs);
            else if (arg == "--hints")
                ok = ParseNumber(value, 0, 100, options.hints);
            else if (arg == "--boosters")
                ok = ParseBoosters(value, options.boosters);
            else
                ok = ParseNumber(value, 1, 66, options.stepMs);
            if (!ok) return Fail("bad value for " + arg + ": " + value);
        } else if (!arg.empty() && arg[0] == '-') {
            return Fail("unknown option " + arg);
        } else if (options.level.empty()) {
            options.level = arg;
        } else {
            return Fail("more than one level given");
        }
    }
    if (options.level.empty()) return Fail("no level given");
    return true;
}

bool ReadLevelText(const Options& options, std::string& text) {
    std::ifstream file(options.level, std::ios::binary);
    if (!file) return false;
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    BytesToText(bytes.data(), bytes.size(), text, !options.plain);
    return true;
}

std::string BaseName(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// One run from a fresh read of the level, as every test run loads its level again.
bool PlayRun(const Options& options, const std::string& text, std::string& row, long& moves) {
    if (!LoadLevelFromText(BaseName(options.level), text)) return false;
    AutoPlaySetup setup;
    setup.boosters = options.boosters;
    setup.hintPoolPercent = options.hints;
    setup.endLevelBonus = options.endBonus;
    StartAutoPlayLevel(setup);
    float step = static_cast<float>(options.stepMs);
    double elapsed = 0.0;
    while (!IsAutoPlayDone() && elapsed < MaxRunMs) {
        StepAutoPlayFrame(step);
        elapsed += step;
    }
    if (!IsAutoPlayDone()) std::fprintf(stderr, "levelsim: a run did not end within ten hours of play\n");
    row = AutoTestResultRow(LevelInstance.Session.Boosters);
    moves += LevelInstance.MovesUsed;
    EndAutoPlayLevel();
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) return 1;
    std::string text;
    if (!ReadLevelText(options, text)) {
        std::fprintf(stderr, "levelsim: cannot read %s\n", options.level.c_str());
        return 1;
    }
    FileSystemInstance.Init(options.data, "");
    GameplayParams::Load("gameplay.desc");
    LoadObstacleDescs("obstacles.desc");
    AutoTestEnabled = true;

    std::string report = AutoTestHeaderLine() + "\r\n";
    long moves = 0;
    auto start = std::chrono::steady_clock::now();
    for (int run = 0; run < options.runs; ++run) {
        std::string row;
        if (!PlayRun(options, text, row, moves)) {
            std::fprintf(stderr, "levelsim: %s holds no <Level> record\n", options.level.c_str());
            return 1;
        }
        report += row + "\r\n";
    }
    auto stop = std::chrono::steady_clock::now();
    std::fwrite(report.data(), 1, report.size(), stdout);
    std::fflush(stdout);

    long ms = static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(stop - start).count());
    // From the finer clock: a short level plays in a few milliseconds.
    double us =
        static_cast<double>(std::chrono::duration_cast<std::chrono::microseconds>(stop - start).count());
    double perSecond = us > 0.0 ? static_cast<double>(moves) * 1000000.0 / us : 0.0;
    std::fprintf(stderr, "runs %d moves %ld ms %ld moves/s %.0f\n", options.runs, moves, ms, perSecond);
    DestroyObstacleDescs();
    return 0;
}
