#pragma once
// Engine core: the debug log, the one way the engine and the game report what a developer must fix.

// printf-style debug output to standard error, cut at 1024 characters.
void DebugLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
