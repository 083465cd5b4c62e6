/*
 * Checks which data, save and cache folders are returned for given environment variables, and
 * which of them get created by asking. Every test that changes the environment first puts a guard
 * on each variable it touches, then points the paths into a temporary directory, so the user's own
 * folders stay out of the run.
 */
#include "engine/platform/Folders.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <cstdlib>

#include "tests/support/TempDir.h"

namespace {

bool IsFolder(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Restores one environment variable when the test ends.
class EnvGuard {
public:
    explicit EnvGuard(const char* name) : name_(name) {
        const char* value = getenv(name);
        // Unset and empty are kept apart, because the destructor has to remove the first and put
        // back the second. The text is copied, since a later setenv may overwrite what getenv
        // returned.
        had_ = value != nullptr;
        if (had_) old_ = value;
    }
    ~EnvGuard() {
        if (had_)
            setenv(name_, old_.c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    // Not copied: the name must outlive the guard, as the string literals in these tests do.
    const char* name_;
    bool had_ = false;
    std::string old_;
};

TEST(FoldersTest, DataFolderIsUnderTheCurrentDirectory) {
    char buffer[4096];
    ASSERT_NE(getcwd(buffer, sizeof(buffer)), nullptr);
    EXPECT_EQ(GetDataFolder(), std::string(buffer) + "/data");
}

TEST(FoldersTest, SaveFolderOverrideIsCreated) {
    EnvGuard guard("CORBALUNE_SAVE_DIR");
    TempDir dir;
    std::string wanted = dir.File("saves/nested");
    setenv("CORBALUNE_SAVE_DIR", wanted.c_str(), 1);
    EXPECT_EQ(GetSaveFolder(), wanted);
    EXPECT_TRUE(IsFolder(wanted));
}

TEST(FoldersTest, SaveFolderUnderTheUserDataHome) {
    EnvGuard save("CORBALUNE_SAVE_DIR");
    EnvGuard xdg("XDG_DATA_HOME");
    EnvGuard home("HOME");
    TempDir dir;
    // The override wins over the data home, so one set in the caller's environment would hide the
    // paths tested here.
    unsetenv("CORBALUNE_SAVE_DIR");
    setenv("XDG_DATA_HOME", dir.File("xdg").c_str(), 1);
    EXPECT_EQ(GetSaveFolder(), dir.File("xdg/Tamberlinworks/Corbalune"));
    EXPECT_TRUE(IsFolder(dir.File("xdg/Tamberlinworks/Corbalune")));
    unsetenv("XDG_DATA_HOME");
    setenv("HOME", dir.File("home").c_str(), 1);
    EXPECT_EQ(GetSaveFolder(), dir.File("home/.local/share/Tamberlinworks/Corbalune"));
    // An existing folder is fine.
    EXPECT_EQ(GetSaveFolder(), dir.File("home/.local/share/Tamberlinworks/Corbalune"));
}

TEST(FoldersTest, CacheFolderUnderTheUserCacheHomeAndNotCreated) {
    EnvGuard xdg("XDG_CACHE_HOME");
    EnvGuard home("HOME");
    TempDir dir;
    setenv("XDG_CACHE_HOME", dir.File("xdg").c_str(), 1);
    EXPECT_EQ(GetCacheFolder(), dir.File("xdg/Tamberlinworks/Corbalune"));
    // Not even the parent folder is made, unlike for the save folder.
    EXPECT_FALSE(IsFolder(dir.File("xdg")));
    unsetenv("XDG_CACHE_HOME");
    setenv("HOME", dir.File("home").c_str(), 1);
    EXPECT_EQ(GetCacheFolder(), dir.File("home/.cache/Tamberlinworks/Corbalune"));
}

}  // namespace
