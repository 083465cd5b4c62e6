#pragma once

// printf-style debug output to standard error, cut at 1024 characters.
void DebugLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
