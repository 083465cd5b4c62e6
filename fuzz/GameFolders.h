#pragma once
// The game's file registry over empty data and save folders of the fuzz run, on a memory file
// system when there is one (every save is synced), removed when the run ends.
#include <unistd.h>
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/FileSystem.h"

inline std::string& FuzzFolderRoot() {
    static std::string root;
    return root;
}

inline void RemoveFuzzFolders() {
    std::error_code ignored;
    std::filesystem::remove_all(FuzzFolderRoot(), ignored);
}

// Once per run.
inline void InitFuzzFolders(const std::string& targetName) {
    std::string& root = FuzzFolderRoot();
    if (!root.empty()) return;
    const std::string base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    // The process id at a fixed width: a path one character longer moves later allocations,
    // and with them the pointer values the fuzzer learns from, so a fixed run would vary.
    std::string pid = std::to_string(getpid());
    pid.insert(0, 12 - std::min<size_t>(pid.size(), 12), '0');
    root = base + "/fuzz_" + targetName + "." + pid;
    CreateFolder(root + "/data");
    CreateFolder(root + "/save");
    FileSystemInstance.Init(root + "/data", root + "/save");
    std::atexit(RemoveFuzzFolders);
}

// A file of the save folder holding text scrambled, as the game and the build store it. Empty text
// cannot be written; a blank stands for a file without content.
inline void WriteScrambledFile(const std::string& name, std::string text) {
    if (text.empty()) text = " ";
    ScrambleText(text);
    FileSystemInstance.GetSaveRoot().WriteFile(name, reinterpret_cast<const uint8_t*>(text.data()),
                                               text.size());
}
