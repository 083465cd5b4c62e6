/*
 * Checks the loading of a graphics driver's libraries ahead of use, from a list kept on disk. The
 * table tests cover the steps that need no loading: which names are taken, how a list is parsed,
 * and which libraries belong on it. The last tests use the live process and call
 * StartDriverWarmup, FinishDriverWarmup and RecordDriverLibraries in that order.
 */
#include "engine/platform/DriverWarmup.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"

namespace {

using Names = std::vector<std::string>;

// Gives an empty string both for an empty file and for one that cannot be opened.
std::string ReadAll(const std::string& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

struct NameCase {
    const char* name;
    bool plain;
};

// A name needs a stem, then .so, then either nothing or a dot and a version. A slash is refused
// wherever it stands, so a list cannot name a file by its path.
const NameCase NameCases[] = {
    {"libLLVM-15.so.1", true},
    {"libz.so", true},
    {"libstdc++.so.6", true},
    {"libicudata.so.72.1", true},
    {"", false},
    {"/usr/lib/libz.so.1", false},
    {"../libz.so.1", false},
    {".so", false},
    {"libz.so1", false},
    {"libz.sox", false},
    {"libz", false},
    {"lib z.so.1", false},
    {"libz.so.1\n", false},
    {"dri/swrast_dri.so", false},
    {"swrast_dri.so", true},
};

TEST(DriverWarmupTest, OnlyPlainLibraryFileNamesAreTaken) {
    for (const NameCase& c : NameCases)
        EXPECT_EQ(IsPlainLibraryName(c.name), c.plain) << '"' << c.name << '"';
    // The shape is right but the name has 206 characters, so only its length can refuse it.
    EXPECT_FALSE(IsPlainLibraryName("lib" + std::string(200, 'x') + ".so"));
}

struct ListCase {
    const char* what;
    std::string text;
    Names names;
};

// Blanks around a name, including the \r of a CRLF line end, are trimmed before the name is
// checked. A line that fails is skipped and the lines after it still count.
const ListCase ListCases[] = {
    {"empty", "", {}},
    {"one a line", "libLLVM-15.so.1\nlibz3.so.4\n", {"libLLVM-15.so.1", "libz3.so.4"}},
    {"no last newline", "libz3.so.4", {"libz3.so.4"}},
    {"carriage returns and blanks",
     "  libz3.so.4 \r\n\r\n\tlibedit.so.2\t\n",
     {"libz3.so.4", "libedit.so.2"}},
    {"repeats once", "libz3.so.4\nlibz3.so.4\n", {"libz3.so.4"}},
    {"paths and junk passed over",
     "/tmp/evil.so\n../libc.so.6\nnot a library\nlibelf.so.1\n\x01\x02\n",
     {"libelf.so.1"}},
};

TEST(DriverWarmupTest, ListsReadOnePlainNameALine) {
    for (const ListCase& c : ListCases) EXPECT_EQ(ParseDriverLibraryList(c.text), c.names) << c.what;
}

TEST(DriverWarmupTest, ListsKeepAtMostSixtyFourNames) {
    std::string text;
    for (int i = 0; i < 100; ++i) text += "libpart" + std::to_string(i) + ".so.1\n";
    Names names = ParseDriverLibraryList(text);
    ASSERT_EQ(names.size(), 64u);
    EXPECT_EQ(names.front(), "libpart0.so.1");
    EXPECT_EQ(names.back(), "libpart63.so.1");
}

TEST(DriverWarmupTest, AWrittenListReadsBackTheSame) {
    Names names = {"libLLVM-15.so.1", "libsensors.so.5", "libicudata.so.72"};
    EXPECT_EQ(ParseDriverLibraryList(FormatDriverLibraryList(names)), names);
    EXPECT_EQ(FormatDriverLibraryList({}), "");
}

struct DriverCase {
    const char* what;
    std::vector<LoadedLibrary> now;
    Names before;
    Names expected;
};

// A name is expected when it is loaded now, was absent before, is plain, and some loaded library
// needs it. In the second case nothing needs libGL.so.1 or swrast_dri.so, so they stay out, while
// libz3.so.4 gets in through libLLVM-15.so.1, which is itself new.
const DriverCase DriverCases[] = {
    {"nothing came in",
     {{"libc.so.6", {}}, {"libX11.so.6", {"libc.so.6"}}},
     {"libc.so.6", "libX11.so.6"},
     {}},
    {"the driver's own libraries, not the driver found by path",
     {{"libc.so.6", {}},
      {"libGL.so.1", {"libGLX.so.0", "libc.so.6"}},
      {"libGLX.so.0", {"libc.so.6"}},
      {"swrast_dri.so", {"libLLVM-15.so.1", "libc.so.6"}},
      {"libLLVM-15.so.1", {"libz3.so.4"}},
      {"libz3.so.4", {}}},
     {"libc.so.6"},
     {"libGLX.so.0", "libLLVM-15.so.1", "libz3.so.4"}},
    {"a library nobody asked for is dropped (a list gone stale)",
     {{"libc.so.6", {}},
      {"libstale.so.1", {"libc.so.6"}},
      {"swrast_dri.so", {"libLLVM-15.so.1"}},
      {"libLLVM-15.so.1", {}}},
     {"libc.so.6"},
     {"libLLVM-15.so.1"}},
    {"asked for but there before",
     {{"libz.so.1", {}}, {"swrast_dri.so", {"libz.so.1", "libelf.so.1"}}, {"libelf.so.1", {"libz.so.1"}}},
     {"libz.so.1"},
     {"libelf.so.1"}},
    {"a name that is not plain is never listed",
     {{"swrast_dri.so", {"odd name.so", "libelf.so.1"}}, {"odd name.so", {}}, {"libelf.so.1", {}}},
     {},
     {"libelf.so.1"}},
};

TEST(DriverWarmupTest, TheDriversLibrariesAreWhatCameInAndWasAskedForByName) {
    for (const DriverCase& c : DriverCases) EXPECT_EQ(DriverLibraries(c.now, c.before), c.expected) << c.what;
}

TEST(DriverWarmupTest, LoadedLibrariesNameWhatEachAskedFor) {
    std::vector<LoadedLibrary> libraries = LoadedLibraries();
    bool haveC = false, askedForC = false;
    for (const LoadedLibrary& library : libraries) {
        EXPECT_EQ(library.name.find('/'), std::string::npos) << library.name;
        if (library.name == "libc.so.6") haveC = true;
        for (const std::string& needed : library.needed)
            if (needed == "libc.so.6") askedForC = true;
    }
    EXPECT_TRUE(haveC);
    EXPECT_TRUE(askedForC);
}

TEST(DriverWarmupTest, AMissingListLoadsNothingAndWritesNothing) {
    TempDir dir;
    const std::string list = dir.File("cache/driver-libraries.txt");
    StartDriverWarmup(list);
    FinishDriverWarmup();
    RecordDriverLibraries(list);
    std::ifstream file(list);
    EXPECT_FALSE(file.good());
}

TEST(DriverWarmupTest, TheWorkerLoadsTheListedLibrariesAndPassesOverTheRest) {
    TempDir dir;
    const std::string list = dir.File("driver-libraries.txt");
    // The unnamed stream is destroyed at the end of this statement, which closes the file before
    // the warm-up reads it. The real library comes last, so a refused path and a failed load must
    // not stop the worker.
    std::ofstream(list) << "/no/such/folder/libm.so.6\nlibnothing-by-this-name.so.9\nlibm.so.6\n";
    StartDriverWarmup(list);
    FinishDriverWarmup();
    // RTLD_NOLOAD gives a handle only if the library is already in the process, so the check loads
    // nothing itself. The handle holds a reference, which dlclose gives back.
    void* handle = dlopen("libm.so.6", RTLD_NOW | RTLD_NOLOAD);
    EXPECT_NE(handle, nullptr);
    if (handle) dlclose(handle);
    // Nothing came in that anything asked for, so the next launch has nothing to load early.
    RecordDriverLibraries(list);
    EXPECT_EQ(ReadAll(list), "");
}

}  // namespace
