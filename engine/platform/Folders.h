#pragma once
// Engine platform: where the data and save folders are on this machine.

#include <string>

// The current directory plus "/data".
std::string GetDataFolder();
// CORBALUNE_SAVE_DIR when set, else $XDG_DATA_HOME (or ~/.local/share) plus
// "/Tamberlinworks/Corbalune"; created, an existing folder being fine.
std::string GetSaveFolder();
