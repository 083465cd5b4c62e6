#include "tools/datatool/Commands.h"

#include <cstdio>

int RunPack(int, char**) {
    std::fprintf(stderr, "datatool pack: not built yet\n");
    return 1;
}
