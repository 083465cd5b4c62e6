#pragma once
// Engine platform: where the data, save and cache folders are on this machine.

#include <string>

// The current directory plus "/data".
std::string GetDataFolder();
// CORBALUNE_SAVE_DIR when set, else $XDG_DATA_HOME (or ~/.local/share) plus
// "/Tamberlinworks/Corbalune"; created, an existing folder being fine.
std::string GetSaveFolder();
// $XDG_CACHE_HOME (or ~/.cache) plus "/Tamberlinworks/Corbalune": what this machine alone needs,
// safe to lose. Not created here.
std::string GetCacheFolder();
