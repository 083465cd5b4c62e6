#pragma once
// Rules shared by the content build and its validation: which data files are stored scrambled.

#include <string>

// True for the data files the game reads descrambled: levels, pack and map files, layouts, sprite and
// preload files and the named desc files. Layout files are recognised by the caller (their folder).
bool IsScrambledDataFile(const std::string& fileName);

// The substrings that give a file or control name a special behaviour in the game.
bool HasBehaviourSubstring(const std::string& name, std::string& found);
