#pragma once
// Level scene: the texts of the current level from the string table (tutorial panels, comics).

#include <string>

// Texts of the current level keyed by its file name: "level0101" + suffix + index.
// The file name is the one the level was loaded from (LevelInstance.Session.LevelName).
void GetLevelText(int index, const std::string& suffix, std::string& key, std::u16string& text);
// "_Tutorial": the tutorial panel's text.
std::u16string GetTutorialText(int index);
// "_Comics": empty when the table has no text for the key.
std::u16string GetComicsText(int index);
