/*
 * Formats into a 1024-byte stack buffer, then writes to standard error without adding a newline.
 */
#include "engine/core/Log.h"

#include <cstdarg>
#include <cstdio>

void DebugLog(const char* format, ...) {
    char buffer[1024];
    va_list args;
    va_start(args, format);
    vsnprintf(buffer, sizeof(buffer), format, args);
    va_end(args);
    fputs(buffer, stderr);
}
