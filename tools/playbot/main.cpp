/*
 * Turns the command line into PlaybotOptions, prepares the script and the folders, and hands over
 * to RunPlaybot, whose result becomes the exit status. Checks that need no cleanup come first:
 * options, then the script, then the data folder. A temporary save folder is made last, so none of
 * those early exits leaves one behind. Bad input goes through Fail, which yields status 2.
 */
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/playbot/Playbot.h"

namespace {

// Ends with its own newline, which both PrintHelp and Fail depend on, as neither adds one after
// it.
const char* const Usage =
    "usage: playbot [--data DIR] [--save DIR] [--seed N] [--frames N] [--step MS] [--display WxH] "
    "[--script FILE]\n";

void PrintHelp() {
    std::printf("%s", Usage);
    std::printf(
        "Plays the whole game headless: a seeded random player, or the steps of a script.\n"
        "  --data DIR      the data folder (default: data beside the bin folder of the program)\n"
        "  --save DIR      the save folder (default: a new empty folder, removed at the end)\n"
        "  --seed N        the random player's seed (default 1)\n"
        "  --frames N      frames to run (default 100000)\n"
        "  --step MS       game and wall clock per frame (default 16)\n"
        "  --display WxH   the screen the window rules see (default 1280x1024)\n"
        "  --script FILE   one step a line, # starts a comment:\n"
        "      wait MS | click CONTROL | chain any | chain R,C R,C ... | until SCENE [MS]\n"
        "      expect scene SCENE | expect KEY OP N (KEY gold coins energy moves score stars claimable,\n"
        "      OP = != < > <= >=) | set gold|coins|energy N | start LEVELFILE | deactivate | activate\n"
        "      fullscreen on|off | key C | right | quit\n"
        "    Only wait, until and chain any let frames run; every other step takes effect at once.\n"
        "Every broken invariant prints \"violation FRAME SCENE TEXT\"; the last line is\n"
        "\"frames F scenes S levels L won W lost X claims C violations V\". Exit 1 on a violation.\n"
        "PLAYBOT_TRACE=1 in the environment traces scene, field state, moves, score, gold, coins and\n"
        "energy on standard error whenever they change.\n"
        "Scenes:");
    // The scene words come from the lookup table itself, so the help text needs no edit when a row
    // is added.
    for (const std::string& name : AllSceneNames()) std::printf(" %s", name.c_str());
    std::printf("\n");
}

// Accepts the text only if strtol consumes all of it and the value lies within low and high, both
// inclusive. For "12x" the end pointer stops at the x, and for an empty text it stays at the
// start; both return false. On failure out keeps its old value.
bool ReadNumber(const char* text, long low, long high, long& out) {
    char* end = nullptr;
    // strtol reports overflow through errno but does not clear it on success, so an older error
    // would otherwise reject a good number.
    errno = 0;
    long value = std::strtol(text, &end, 10);
    if (errno || !end || *end || end == text || value < low || value > high) return false;
    out = value;
    return true;
}

// Asks Linux for the path of the running executable, which works even when the program was found
// through PATH and argv0 is a bare name. Only if the link can't be read is argv0 resolved against
// the current folder.
std::string ProgramFolder(const char* argv0) {
    std::error_code error;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) self = std::filesystem::absolute(argv0, error);
    return self.parent_path().string();
}

int Fail(const std::string& text) {
    std::fprintf(stderr, "playbot: %s\n%s", text.c_str(), Usage);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    PlaybotOptions options;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            PrintHelp();
            return 0;
        }
        // Help is the only option without a value, so the value is taken before the option's name
        // is looked at. An unknown option in last place is therefore reported as missing its
        // value.
        if (i + 1 >= argc) return Fail("missing value for " + arg);
        const char* value = argv[++i];
        long n = 0;
        if (arg == "--data") {
            options.dataFolder = value;
        } else if (arg == "--save") {
            options.saveFolder = value;
        } else if (arg == "--seed") {
            if (!ReadNumber(value, 0, long(UINT32_MAX), n)) return Fail("bad seed " + std::string(value));
            options.seed = uint32_t(n);
        } else if (arg == "--frames") {
            if (!ReadNumber(value, 0, LONG_MAX, n)) return Fail("bad frame count " + std::string(value));
            options.frames = n;
            // Lets the run tell an explicit --frames 100000 from the default of the same number.
            options.framesGiven = true;
        } else if (arg == "--step") {
            if (!ReadNumber(value, 1, 66, n)) return Fail("bad step " + std::string(value));
            options.stepMs = int(n);
        } else if (arg == "--display") {
            int w = 0, h = 0;
            char extra = 0;
            // The trailing %c catches leftovers: "1280x1024" converts two items and passes,
            // "1280x1024p" converts three and "1280" only one, so both fail.
            if (std::sscanf(value, "%dx%d%c", &w, &h, &extra) != 2 || w < 2 || h < 2 || w > 16384 ||
                h > 16384)
                return Fail("bad display " + std::string(value));
            options.displayWidth = w;
            options.displayHeight = h;
        } else if (arg == "--script") {
            options.scriptFile = value;
        } else {
            return Fail("unknown option " + arg);
        }
    }
    std::vector<ScriptStep> script;
    if (!options.scriptFile.empty()) {
        std::ifstream file(options.scriptFile, std::ios::binary);
        if (!file) return Fail("cannot read " + options.scriptFile);
        std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        std::string error;
        if (!ParseScript(text, script, error)) return Fail(options.scriptFile + ": " + error);
    }
    // For a program at /opt/game/bin/playbot this gives /opt/game/bin/../data, the data folder
    // beside bin.
    if (options.dataFolder.empty()) options.dataFolder = ProgramFolder(argv[0]) + "/../data";
    if (!std::filesystem::is_directory(options.dataFolder))
        return Fail("no data folder " + options.dataFolder);
    std::string ownSave;
    if (options.saveFolder.empty()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "playbot-XXXXXX").string();
        // mkdtemp overwrites the X characters in place, so it needs a writable, null-terminated
        // copy of the pattern.
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back(0);
        if (!mkdtemp(buffer.data())) return Fail("cannot make a save folder");
        ownSave = buffer.data();
        options.saveFolder = ownSave;
    }
    int status = RunPlaybot(options, script);
    // ownSave is set only for a folder made here, so one given with --save is kept. The error_code
    // form stops a failed removal from throwing and replacing the status of the run.
    if (!ownSave.empty()) {
        std::error_code error;
        std::filesystem::remove_all(ownSave, error);
    }
    return status;
}
