/*
 * Builds the folder paths afresh on each call from the environment and the current directory. A
 * variable set to an empty string counts as unset, and without HOME the user folders fall back to
 * paths under the current directory.
 */
#include "engine/platform/Folders.h"

#include <unistd.h>
#include <cstdlib>

#include "engine/core/FileSystem.h"
#include "engine/core/Log.h"

std::string GetDataFolder() {
    char buffer[4096];
    std::string current = getcwd(buffer, sizeof(buffer)) ? buffer : ".";
    return current + "/data";
}

namespace {

std::string UserDataHome() {
    const char* xdg = getenv("XDG_DATA_HOME");
    if (xdg && *xdg) return xdg;
    const char* home = getenv("HOME");
    return std::string(home && *home ? home : ".") + "/.local/share";
}

std::string UserCacheHome() {
    const char* xdg = getenv("XDG_CACHE_HOME");
    if (xdg && *xdg) return xdg;
    const char* home = getenv("HOME");
    return std::string(home && *home ? home : ".") + "/.cache";
}

}  // namespace

std::string GetSaveFolder() {
    const char* forced = getenv("CORBALUNE_SAVE_DIR");
    std::string folder =
        forced && *forced ? std::string(forced) : UserDataHome() + "/Tamberlinworks/Corbalune";
    // A failure is only logged and the path is returned all the same, so callers cannot assume the
    // folder exists.
    if (!CreateFolder(folder)) DebugLog("Cannot create the save folder %s\n", folder.c_str());
    return folder;
}

std::string GetCacheFolder() {
    return UserCacheHome() + "/Tamberlinworks/Corbalune";
}
