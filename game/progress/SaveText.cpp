/*
 * Decides character by character whether a name may go into a save: two tests accept or refuse the
 * whole text, and one pass strips what a desc value cannot hold.
 */
#include "game/progress/SaveText.h"

#include "engine/core/StringUtils.h"

namespace {

bool IsAsciiAlnum(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

bool IsPlainId(const std::string& id) {
    if (id.empty() || id.size() > 64) return false;
    for (char c : id)
        if (!IsAsciiAlnum(c) && c != '_' && c != '-') return false;
    return true;
}

bool IsPlainFileName(const std::string& name) {
    if (name.empty() || name.size() > 128 || name == "." || name == "..") return false;
    for (char c : name)
        if (!IsAsciiAlnum(c) && c != '_' && c != '-' && c != '.') return false;
    return true;
}

std::string CleanDescValue(const std::string& text) {
    std::string out;
    for (char c : text) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F || c == '{' || c == '}') continue;
        // Compared with the last kept character, so "/{/" becomes "/" and "a///b" becomes "a/b".
        if (c == '/' && !out.empty() && out.back() == '/') continue;
        out.push_back(c);
    }
    TrimLeft(out);
    TrimRight(out);
    return out;
}
