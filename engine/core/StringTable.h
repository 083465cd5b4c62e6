#pragma once
// Engine core: the string table, every text shown to the player by narrow key, read from UTF-16 files.

#include <string>
#include <utility>
#include <vector>

using StringTableEntry = std::pair<std::string, std::u16string>;

// The entries of a string-table text in file order (comments are removed first).
void ParseStringTable(const std::u16string& text, std::vector<StringTableEntry>& out);

// Adds the entries of the file (found through the registry, localized first); a later entry
// of a key replaces the earlier text. A missing or empty file adds nothing.
void LoadStrings(const std::string& fileName);
void SetString(const std::string& key, const std::u16string& text);
// The key's text, or the key itself widened.
std::u16string Localize(const std::string& key);
// The text of key + "_pc" first.
std::u16string LocalizeForPlatform(const std::string& key);
void ClearStrings();

// The first of de, es, fr, it, ja, ko, nl, pl, pt, ru, sv whose "strings_xx.txt" reads as
// non-empty becomes the registry's language suffix. Needs FileSystem::Init first.
void ChooseLanguage();
