/*
 * Picks a subcommand by exact name from one table that also feeds the usage text, runs its
 * function and returns that function's result as the exit code.
 */
#include "tools/datatool/Commands.h"

#include <cstdio>
#include <cstring>

namespace {

struct Command {
    const char* name;
    int (*run)(int argc, char** argv);
    const char* usage;
};

const Command commands[] = {
    {"scramble", RunScramble, "scramble [--wide] IN OUT"},
    {"unscramble", RunUnscramble, "unscramble [--wide] IN OUT"},
    {"dump", RunDump, "dump [--wide] [--scrambled] FILE"},
    {"strings", RunStrings, "strings FILE"},
    {"pack", RunPack, "pack CONTENT_DIR DATA_DIR"},
    {"validate", RunValidate, "validate DATA_DIR"},
};

int Usage() {
    std::fprintf(stderr, "usage:\n");
    for (const Command& command : commands) std::fprintf(stderr, "  datatool %s\n", command.usage);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    // The shift drops the program name: for "datatool dump FILE" the function gets argc 2, with
    // "dump" as argv[0] and FILE as argv[1].
    for (const Command& command : commands)
        if (std::strcmp(argv[1], command.name) == 0) return command.run(argc - 1, argv + 1);
    std::fprintf(stderr, "datatool: unknown command \"%s\"\n", argv[1]);
    return Usage();
}
