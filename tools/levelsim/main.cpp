// levelsim: plays a level with the automatic player, headless, and prints the automatic test report.
// Everything it plays is the game's own code; this file only reads options and files and keeps time.
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/DescFile.h"
#include "engine/core/FileSystem.h"
#include "game/field/AutoPlayField.h"
#include "game/field/AutoPlayRun.h"
#include "game/field/GameplayParams.h"
#include "game/field/Level.h"
#include "game/field/Obstacle.h"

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

// Exit status: bad arguments or an unreadable level, and a run that did not end.
constexpr int ExitBadInput = 2;
constexpr int ExitRunNotEnded = 3;

const char* const Usage =
    "usage: levelsim [--data DIR] [--runs N] [--hints PCT] [--end-bonus] [--boosters 4,7] [--step MS] "
    "[--plain] LEVEL";

// One line, the reason first.
bool Fail(const std::string& reason) {
    std::fprintf(stderr, "levelsim: %s (%s)\n", reason.c_str(), Usage);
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

// Only a regular file: a folder opens, but reading it fails half-way.
bool ReadLevelBytes(const std::string& path, std::vector<uint8_t>& bytes) {
    struct stat info;
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    uint8_t buffer[65536];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.insert(bytes.end(), buffer, buffer + got);
    bool ok = !std::ferror(file);
    std::fclose(file);
    return ok;
}

bool HasLevelRecord(const std::string& text) {
    DescFile document(text);
    DescFile record;
    std::string tag;
    return document.NextBlock(tag, record) && tag == "<Level>";
}

// The level as the game reads it; false, with the one line that says why, when it cannot be played.
bool ReadLevelText(const Options& options, std::string& text) {
    std::vector<uint8_t> bytes;
    if (!ReadLevelBytes(options.level, bytes)) {
        std::fprintf(stderr, "levelsim: cannot read the level file %s\n", options.level.c_str());
        return false;
    }
    BytesToText(bytes.data(), bytes.size(), text, !options.plain);
    if (HasLevelRecord(text)) return true;
    std::string other;
    BytesToText(bytes.data(), bytes.size(), other, options.plain);
    if (!options.plain && HasLevelRecord(other))
        std::fprintf(stderr, "levelsim: %s is plain text; give --plain to play it\n", options.level.c_str());
    else if (options.plain && HasLevelRecord(other))
        std::fprintf(stderr, "levelsim: %s is scrambled; play it without --plain\n", options.level.c_str());
    else
        std::fprintf(stderr, "levelsim: %s holds no <Level> record\n", options.level.c_str());
    return false;
}

std::string BaseName(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// One run from a fresh load of the level, as every test run loads its level again; the text is
// parsed and its keys read once, and every run starts from what a load from the text gives.
void PlayRun(const Options& options, const std::string& name, const LevelKeys& keys, std::string& row,
             long& moves, bool& ended) {
    LoadLevelFromKeys(name, keys);
    AutoPlaySetup setup;
    setup.boosters = options.boosters;
    setup.hintPoolPercent = options.hints;
    setup.endLevelBonus = options.endBonus;
    StartAutoPlayLevel(setup);
    PlayAutoPlayFrames(static_cast<float>(options.stepMs), MaxRunMs);
    ended = IsAutoPlayDone();
    if (!ended) std::fprintf(stderr, "levelsim: a run did not end within ten hours of play\n");
    row = AutoTestResultRow(LevelInstance.Session.Boosters);
    moves += LevelInstance.MovesUsed;
    EndAutoPlayLevel();
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) return ExitBadInput;
    std::string text;
    if (!ReadLevelText(options, text)) return ExitBadInput;
    FileSystemInstance.Init(options.data, "");
    GameplayParams::Load("gameplay.desc");
    LoadObstacleDescs("obstacles.desc");
    AutoTestEnabled = true;

    std::string report = AutoTestHeaderLine() + "\r\n";
    long moves = 0;
    bool allEnded = true;
    auto start = std::chrono::steady_clock::now();
    DescFile record;
    if (options.runs > 0 && !ReadLevelRecord(text, record)) {
        std::fprintf(stderr, "levelsim: %s holds no <Level> record\n", options.level.c_str());
        return ExitBadInput;
    }
    LevelKeys keys;
    if (options.runs > 0) keys.Read(record);
    const std::string name = BaseName(options.level);
    for (int run = 0; run < options.runs; ++run) {
        std::string row;
        bool ended = true;
        PlayRun(options, name, keys, row, moves, ended);
        allEnded = allEnded && ended;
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
    return allEnded ? 0 : ExitRunNotEnded;
}
