/*
 * Builds a string table key from the level's file name, a suffix and an index, and returns the
 * trimmed text. The tutorial text is passed on as found, while the comics text is dropped when it
 * is only the key itself.
 */
#include "game/level/LevelTexts.h"

#include "engine/core/StringTable.h"
#include "engine/core/StringUtils.h"
#include "game/field/Level.h"

namespace {

// The level's file name without folders and without its four-character extension.
std::string LevelKeyBase() {
    std::string name = LevelInstance.Session.LevelName;
    size_t slash = name.find_last_of("/\\");
    if (slash != std::string::npos) name.erase(0, slash + 1);
    // "levels/level0101.abc" gives "level0101". A name shorter than four characters gives an empty
    // base, as the subtraction would wrap round.
    return name.size() >= 4 ? name.substr(0, name.size() - 4) : std::string();
}

}  // namespace

void GetLevelText(int index, const std::string& suffix, std::string& key, std::u16string& text) {
    key = LevelKeyBase() + suffix + std::to_string(index);
    text = LocalizeForPlatform(key);
    TrimRight(TrimLeft(text));
}

std::u16string GetTutorialText(int index) {
    std::string key;
    std::u16string text;
    GetLevelText(index, "_Tutorial", key, text);
    return text;
}

std::u16string GetComicsText(int index) {
    std::string key;
    std::u16string text;
    GetLevelText(index, "_Comics", key, text);
    // Text equal to its own key counts as missing.
    if (text == std::u16string(key.begin(), key.end())) text.clear();
    return text;
}
