#pragma once
// Game progress: the checks that text read from a save file passes before it goes back into one.

#include <string>

// [0-9A-Za-z_-]{1,64}: social ids and the offline id.
bool IsPlainId(const std::string& id);
// Letters, digits, "_", "-" and "." (1 to 128 characters): a file name without folders.
bool IsPlainFileName(const std::string& name);
// Without control characters, braces and "//", trimmed: safe as one desc value.
std::string CleanDescValue(const std::string& text);
