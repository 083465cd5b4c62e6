#include "tools/datatool/Commands.h"

#include <cstdio>

int RunValidate(int, char**) {
    std::fprintf(stderr, "datatool validate: not built yet\n");
    return 1;
}
