/*
 * Checks how FileSystem indexes a data and a save folder, finds files by bare name, reads or
 * caches them, and writes new ones through the save root. Tests put their files on disk first and
 * then call Init, since its scan is what makes them findable; a file written through GetSaveRoot
 * can be found at once without another scan. Reads come in three forms, raw bytes that stay
 * cached, narrow text and wide text, and the text forms can undo the scrambling applied on
 * writing. The write tests also cover refused names, failed writes and several threads on one
 * file.
 */
#include "engine/core/FileSystem.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <sys/stat.h>

#include <atomic>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

namespace {

// Takes ints because a value such as 0xFF does not fit a signed char and would be rejected as
// narrowing in a braced list of chars.
std::string Bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values) out.push_back(char(v));
    return out;
}

// Low byte first and no byte order mark, so U+4E2D becomes 2D 4E. This is the unscrambled body
// that a stored wide file is compared with.
std::string WideBytes(const std::u16string& text) {
    std::string out;
    for (char16_t u : text) {
        out.push_back(char(u & 0xFF));
        out.push_back(char(u >> 8));
    }
    return out;
}

// Each test gets a new fixture and so its own folders and index. Init is left to the test because
// files must exist before the scan.
class FileSystemTest : public testing::Test {
protected:
    void Init() { files.Init(data.Path(), save.Path()); }
    // The result of ReadText is dropped, so a failed read shows up as an empty string. Tests that
    // must tell failure from empty text call ReadText themselves.
    std::string Read(const std::string& name, bool scrambled = false) {
        std::string text;
        files.ReadText(name, text, scrambled);
        return text;
    }

    TempDir data;
    TempDir save;
    FileSystem files;
};

TEST(FileNameKey, DropsFoldersAndCase) {
    EXPECT_EQ(FileNameKey("Level0101.LVL"), "level0101.lvl");
    EXPECT_EQ(FileNameKey("levels\\Level0101.lvl"), "level0101.lvl");
    // Both kinds of slash end a folder, so everything up to the last one goes, and the rest is
    // lowercased.
    EXPECT_EQ(FileNameKey("a/b\\c/D.png"), "d.png");
}

TEST_F(FileSystemTest, FindsByBareNameIgnoringCase) {
    data.Write("levels/Level0101.lvl", "x=1");
    Init();
    ASSERT_NE(files.Find("level0101.LVL"), nullptr);
    // The folder in a request is ignored: no "other" folder exists, yet the same entry is found.
    // The entry's own path keeps the case used on disk.
    EXPECT_EQ(files.Find("other/level0101.lvl"), files.Find("Level0101.lvl"));
    EXPECT_EQ(files.Find(""), nullptr);
    EXPECT_EQ(files.Find("missing.lvl"), nullptr);
    EXPECT_EQ(files.Find("level0101.lvl")->GetPath(), data.Path() + "/levels/Level0101.lvl");
}

TEST_F(FileSystemTest, LocalizedVariantFirst) {
    data.Write("strings.txt", "plain");
    data.Write("Strings_DE.txt", "german");
    data.Write("only.txt", "only");
    Init();
    EXPECT_EQ(files.LocalizedName("strings.txt"), "strings.txt");
    // The suffix goes between stem and extension. The stem keeps its case but the extension is
    // lowercased, so "Menu.PNG" gives "Menu_de.png", and a name without an extension still gets
    // the dot. "Strings_DE.txt" is found all the same because lookup ignores case.
    files.SetLanguageSuffix("de");
    EXPECT_EQ(files.LocalizedName("Menu.PNG"), "Menu_de.png");
    EXPECT_EQ(files.LocalizedName("noext"), "noext_de.");
    EXPECT_EQ(Read("strings.txt"), "german");
    EXPECT_EQ(Read("Strings.TXT"), "german");
    EXPECT_EQ(Read("only.txt"), "only");
    // There is no "_fr" file, so the read falls back to the plain name.
    files.SetLanguageSuffix("fr");
    EXPECT_EQ(Read("strings.txt"), "plain");
}

TEST_F(FileSystemTest, LaterRegisteredShadowsEarlier) {
    // Folders are scanned in sorted order, so "b" comes after "a" on every machine.
    data.Write("a/same.txt", "from a");
    data.Write("b/Same.txt", "from b");
    data.Write("settings.txt", "data");
    save.Write("settings.txt", "save");
    Init();
    // Names that differ only in folder or case share one key, and the last one registered wins: b
    // over a, then save over data, and finally a file written while running over both scanned
    // ones.
    EXPECT_EQ(Read("same.txt"), "from b");
    EXPECT_EQ(Read("settings.txt"), "save");
    ASSERT_TRUE(files.GetSaveRoot().WriteTextFile("same.txt", "written", false));
    EXPECT_EQ(Read("same.txt"), "written");
}

TEST_F(FileSystemTest, LinksCountAsWhatTheyPointAt) {
    // Entries come with their own type from the folder read; links are followed.
    data.Write("real/inner.txt", "inner");
    data.Write("plain.txt", "plain");
    std::filesystem::create_directory_symlink(data.File("real"), data.File("linked"));
    std::filesystem::create_symlink(data.File("plain.txt"), data.File("alias.txt"));
    std::filesystem::create_symlink(data.File("nowhere"), data.File("dangling.txt"));
    Init();
    EXPECT_EQ(Read("alias.txt"), "plain");
    EXPECT_EQ(Read("inner.txt"), "inner");
    // The file in the real folder and its twin through the linked folder, the two plain files, and
    // the dangling link, which counts as a file that cannot be read.
    EXPECT_EQ(files.GetFiles().size(), 5u);
    EXPECT_EQ(Read("dangling.txt"), "");
}

TEST_F(FileSystemTest, InitTwiceStartsOver) {
    data.Write("one.txt", "1");
    Init();
    data.Write("two.txt", "2");
    std::filesystem::remove(data.File("one.txt"));
    // The second scan starts from nothing: the deleted file is gone from the index, and the count
    // of 1 shows that no old entry was kept or doubled.
    Init();
    EXPECT_EQ(files.Find("one.txt"), nullptr);
    EXPECT_NE(files.Find("two.txt"), nullptr);
    EXPECT_EQ(files.GetFiles().size(), 1u);
}

TEST_F(FileSystemTest, ThumbsDbSkippedAndImagesListed) {
    data.Write("Thumbs.db", "x");
    data.Write("b.PNG", "x");
    data.Write("a.webp", "x");
    data.Write("c.jpg", "x");
    data.Write("d.pvr", "x");
    data.Write("e.txt", "x");
    Init();
    EXPECT_EQ(files.Find("thumbs.db"), nullptr);
    // The "old" item must vanish, since ListImages replaces the list. The names come back in their
    // case on disk, and e.txt is left out because of its extension.
    std::vector<std::string> images = {"old"};
    files.ListImages(images);
    EXPECT_EQ(images, (std::vector<std::string>{"a.webp", "b.PNG", "c.jpg", "d.pvr"}));
}

TEST_F(FileSystemTest, ReadFileCachesUntilRelease) {
    data.Write("bytes.bin", "abc");
    data.Write("empty.bin", "");
    Init();
    int size = -1;
    const uint8_t* bytes = files.ReadFile("bytes.bin", size);
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(size, 3);
    data.Write("bytes.bin", "changed");
    // The second call returns the same pointer and the old size of 3 although the disk now holds
    // seven bytes. The content is reread only after Release, and the old pointer is not used from
    // then on.
    EXPECT_EQ(files.ReadFile("bytes.bin", size), bytes);
    EXPECT_EQ(size, 3);
    files.Release("bytes.bin");
    ASSERT_NE(files.ReadFile("bytes.bin", size), nullptr);
    EXPECT_EQ(size, 7);
    // An empty file gives nullptr just as a missing one does, so callers cannot tell the two apart
    // by the result.
    EXPECT_EQ(files.ReadFile("empty.bin", size), nullptr);
    EXPECT_EQ(files.ReadFile("missing.bin", size), nullptr);
}

TEST_F(FileSystemTest, TextReadsLoadFromDiskEachTime) {
    data.Write("t.txt", "first");
    Init();
    EXPECT_EQ(Read("t.txt"), "first");
    data.Write("t.txt", "second");
    EXPECT_EQ(Read("t.txt"), "second");
    // Text reads leave nothing in the entry's cache, which is why the second read above sees the
    // new content without a Release.
    EXPECT_TRUE(files.Find("t.txt")->GetContent().empty());
}

TEST_F(FileSystemTest, NarrowLineEnds) {
    data.Write("crlf.txt", "a\r\nb\r\n");
    data.Write("cr.txt", "a\rb\r");
    data.Write("empty.txt", "");
    Init();
    EXPECT_EQ(Read("crlf.txt"), "a\nb\n");
    // Narrow text only turns "\r\n" into "\n"; a lone "\r" stays. The wide decoder differs and
    // drops "\r" wherever it stands in the cases below.
    EXPECT_EQ(Read("cr.txt"), "a\rb\r");
    std::string out = "old";
    EXPECT_FALSE(files.ReadText("empty.txt", out, false));
    EXPECT_FALSE(files.ReadText("missing.txt", out, false));
}

TEST(BytesToWideText, ByteOrderMarksAndDroppedUnits) {
    struct Case {
        std::string bytes;
        std::u16string text;
    };
    // The mark decides the byte order and is not part of the text; without one, the low byte comes
    // first, so 2D 4E reads as U+4E2D, while after FE FF the same character is stored as 4E 2D.
    // Units of value 0 and "\r" are dropped: a, \r, \n, 0, b comes out as "a\nb".
    const Case cases[] = {
        {Bytes({0xFF, 0xFE, 'a', 0, 'b', 0}), u"ab"},
        {Bytes({0xFE, 0xFF, 0, 'a', 0, 'b'}), u"ab"},
        {Bytes({'a', 0, 'b', 0}), u"ab"},
        {Bytes({0xE9, 0, 0x2D, 0x4E}), u"\u00e9\u4e2d"},
        {Bytes({'a', 0, '\r', 0, '\n', 0, 0, 0, 'b', 0}), u"a\nb"},
        {Bytes({0xFE, 0xFF, 0x4E, 0x2D, 0, '\r'}), u"\u4e2d"},
    };
    for (const Case& c : cases) {
        std::u16string out = u"old";
        EXPECT_TRUE(
            BytesToWideText(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size(), out, false));
        EXPECT_EQ(out, c.text);
    }
    // Two bytes are too few even though they would form one whole unit, three are an odd count,
    // and the last input is empty. On failure the output keeps its old text, so callers must check
    // the result.
    for (const std::string& bad : {Bytes({'a', 0}), Bytes({'a', 0, 'b'}), std::string()}) {
        std::u16string out = u"old";
        EXPECT_FALSE(BytesToWideText(reinterpret_cast<const uint8_t*>(bad.data()), bad.size(), out, false));
        EXPECT_EQ(out, u"old");
    }
}

TEST_F(FileSystemTest, BadWideFileReadsAsFalse) {
    // Five bytes: the mark, one whole unit and half of another.
    data.Write("odd.txt", Bytes({0xFF, 0xFE, 'a', 0, 'b'}));
    data.Write("good.txt", Bytes({0xFF, 0xFE, 'a', 0}));
    Init();
    std::u16string out;
    EXPECT_TRUE(files.Find("good.txt")->ReadWideText(out, false));
    EXPECT_EQ(out, u"a");
    // A failed decode never reports the string left over from an earlier read.
    EXPECT_FALSE(files.Find("odd.txt")->ReadWideText(out, false));
}

TEST(ScrambleText, TwiceIsTheIdentity) {
    std::string narrow;
    std::u16string wide;
    // Because 37 is odd, the first 256 steps give every byte value once, zero included. A length
    // of 300 also runs well past the 36 characters of the key.
    for (int i = 0; i < 300; ++i) {
        narrow.push_back(char(i * 37));
        wide.push_back(char16_t(i * 2654435761u));
    }
    std::string n = narrow;
    ScrambleText(n);
    // Without this check a ScrambleText that did nothing would pass, since doing nothing twice
    // also gives the input back.
    EXPECT_NE(n, narrow);
    ScrambleText(n);
    EXPECT_EQ(n, narrow);
    std::u16string w = wide;
    ScrambleText(w);
    EXPECT_NE(w, wide);
    ScrambleText(w);
    EXPECT_EQ(w, wide);
}

TEST(ScrambleText, KeyIsFixed) {
    ASSERT_EQ(ScrambleKey.size(), 36u);
    bool high = false;
    for (char c : ScrambleKey) {
        EXPECT_NE(c, 0);
        // The cast matters where char is signed: there a plain char could never be greater than
        // 127.
        high = high || (unsigned char)c > 127;
    }
    EXPECT_TRUE(high);
}

// Pinned vectors: any change to the key or the scrambler breaks every stored file.
TEST(ScrambleText, PinnedFormat) {
    // Scrambling keeps the length, so seven characters give seven bytes here and the four wide
    // units below give four units.
    std::string narrow = "Time=1\n";
    ScrambleText(narrow);
    EXPECT_EQ(narrow, Bytes({0x0E, 0xAA, 0x7A, 0xEB, 0x16, 0xC5, 0x6B}));
    std::u16string wide = u"Id=7";
    ScrambleText(wide);
    EXPECT_EQ(wide, (std::u16string{char16_t(0x03CD), char16_t(0xFB58), char16_t(0x028F), char16_t(0xEE07)}));
}

TEST_F(FileSystemTest, ScrambledSaveReadsBack) {
    Init();
    FileEntry& root = files.GetSaveRoot();
    ASSERT_TRUE(root.WriteTextFile("settings.txt", "Coins=10\n", true));
    EXPECT_NE(save.Read("settings.txt"), "Coins=10\n");
    EXPECT_EQ(Read("settings.txt", true), "Coins=10\n");
    const std::u16string wide = u"<Player>\n{\n   FirstName=Zo\u00e9\n}\n";
    // WriteWideTextFile takes no scramble flag, yet the file it leaves is scrambled, so reading it
    // back needs true as the last argument.
    ASSERT_TRUE(root.WriteWideTextFile("players.txt", wide));
    std::string raw = save.Read("players.txt");
    ASSERT_EQ(raw.size(), 2 + wide.size() * 2);
    // The byte order mark is stored in plain form and only the units after it are scrambled. That
    // accounts for the size checked above: two bytes for the mark and two for each unit.
    EXPECT_EQ(raw.substr(0, 2), Bytes({0xFF, 0xFE}));
    EXPECT_NE(raw.substr(2), WideBytes(wide));
    std::u16string back;
    ASSERT_TRUE(files.ReadWideText("players.txt", back, true));
    EXPECT_EQ(back, wide);
    // A fresh scan finds what was written.
    FileSystem again;
    again.Init(data.Path(), save.Path());
    EXPECT_NE(again.Find("players.txt"), nullptr);
}

TEST_F(FileSystemTest, WritesRefuseUnsafeNames) {
    Init();
    FileEntry& root = files.GetSaveRoot();
    // Folder parts, dots in a row, blanks, control characters and the empty name are all refused,
    // even "x..y", which would stay inside the folder. The name with a zero inside needs an
    // explicit length, because the plain literal would stop at "a", an acceptable name.
    const std::string bad[] = {"../escape.txt",        "a/b.txt",    "a\\b.txt",  "..", ".", "x..y",
                               std::string("a\0b", 3), "sp ace.txt", "new\nline", ""};
    for (const std::string& name : bad) {
        EXPECT_FALSE(root.WriteTextFile(name, "x", false)) << name;
        EXPECT_FALSE(root.WriteFile(name, reinterpret_cast<const uint8_t*>("x"), 1)) << name;
        EXPECT_FALSE(root.WriteWideTextFile(name, u"x")) << name;
    }
    EXPECT_FALSE(std::filesystem::exists(save.Path() + "/../escape.txt"));
    EXPECT_TRUE(root.WriteFile("1234-ab_C.jpg", reinterpret_cast<const uint8_t*>("\xFF\xD8"), 2));
    EXPECT_EQ(save.Read("1234-ab_C.jpg"), "\xFF\xD8");
}

TEST_F(FileSystemTest, EmptyWritesAndFileEntriesRefuse) {
    Init();
    FileEntry& root = files.GetSaveRoot();
    EXPECT_FALSE(root.WriteTextFile("a.txt", "", false));
    EXPECT_FALSE(root.WriteWideTextFile("a.txt", u""));
    EXPECT_FALSE(root.WriteFile("a.bin", reinterpret_cast<const uint8_t*>("x"), 0));
    ASSERT_TRUE(root.WriteTextFile("a.txt", "x", false));
    // The entry for a.txt is a file and not a folder, so it cannot create another file beneath
    // itself.
    EXPECT_FALSE(files.Find("a.txt")->WriteTextFile("b.txt", "x", false));
    // Without a save folder nothing is written, not even at the file-system root.
    FileSystem none;
    EXPECT_FALSE(none.GetSaveRoot().WriteTextFile("corbalune-should-not-exist.txt", "x", false));
}

TEST_F(FileSystemTest, RewriteReplacesWholeFileLeavingNoTemporary) {
    Init();
    FileEntry& root = files.GetSaveRoot();
    ASSERT_TRUE(root.WriteTextFile("scores.txt", "a long first version\n", false));
    // The different case still leads to the existing scores.txt, so one file remains. The new text
    // is shorter on purpose: writing over the old bytes in place would leave the tail of the first
    // version behind.
    ASSERT_TRUE(root.WriteTextFile("Scores.txt", "short\n", false));
    EXPECT_EQ(save.Read("scores.txt"), "short\n");
    size_t count = 0;
    for (auto& item : std::filesystem::directory_iterator(save.Path())) count += item.is_regular_file();
    EXPECT_EQ(count, 1u);
}

// A write that runs out of room part way leaves the old file as it was.
TEST_F(FileSystemTest, FailedWriteKeepsThePreviousFile) {
    Init();
    FileEntry& root = files.GetSaveRoot();
    ASSERT_TRUE(root.WriteTextFile("settings.txt", "old contents\n", true));
    const std::string before = save.Read("settings.txt");

    // Going over the file size limit raises SIGXFSZ, which ends the process by default. With the
    // signal ignored, the write call fails with an error instead, and that is the path under test.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    // Only the soft limit is lowered, because an unprivileged process cannot raise its hard limit
    // again. The 64 bytes are far below the 4096 to be written, so the write has to fail part way.
    small.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    bool written = root.WriteTextFile("settings.txt", std::string(4096, 'x'), true);
    // The limit holds for the whole process, so it is lifted before any check can end the test or
    // anything else writes a file.
    setrlimit(RLIMIT_FSIZE, &saved);

    EXPECT_FALSE(written);
    EXPECT_EQ(save.Read("settings.txt"), before);
    size_t count = 0;
    for (auto& item : std::filesystem::directory_iterator(save.Path())) count += item.is_regular_file();
    EXPECT_EQ(count, 1u) << "a temporary file was left behind";
    EXPECT_EQ(Read("settings.txt", true), "old contents\n");
}

// Whatever sits at another writer's temporary name is none of this write's business.
TEST_F(FileSystemTest, WritesNeverShareATemporaryName) {
    save.Write("settings.txt.tmp", "another writer's half-written file");
    // A folder cannot be opened as a file for writing, so a writer that simply added ".tmp" to the
    // name would fail here, and with settings.txt it would destroy the other file's content.
    save.Write("scores.txt.tmp/inside", "a folder where a temporary file might go");
    Init();
    FileEntry& root = files.GetSaveRoot();
    for (const char* name : {"settings.txt", "scores.txt"}) {
        // The first round creates the file or registers it, the second replaces one that is
        // already there.
        for (const char* text : {"first\n", "second\n"}) {
            EXPECT_TRUE(root.WriteTextFile(name, text, false)) << name;
            EXPECT_EQ(save.Read(name), text) << name;
        }
    }
    EXPECT_EQ(save.Read("settings.txt.tmp"), "another writer's half-written file");
    EXPECT_EQ(save.Read("scores.txt.tmp/inside"), "a folder where a temporary file might go");
}

// Writers on several threads at once each get their whole file in, none fails.
TEST_F(FileSystemTest, ConcurrentWritesOfOneFileEachLandWhole) {
    Init();
    FileEntry& root = files.GetSaveRoot();
    ASSERT_TRUE(root.WriteTextFile("progress.txt", "start\n", false));
    // The entry is looked up before the threads start, so they share one FileEntry and the test is
    // about concurrent writes, not concurrent lookups.
    FileEntry* entry = files.Find("progress.txt");
    ASSERT_NE(entry, nullptr);
    std::atomic<int> failures{0};
    std::vector<std::thread> writers;
    for (int t = 0; t < 4; ++t) {
        // The loop variable t is captured by value because it changes while threads run. The rest
        // is captured by reference, which holds because all threads are joined before those locals
        // go away.
        writers.emplace_back([&, t] {
            const std::string text(4096, char('a' + t));
            for (int i = 0; i < 50; ++i) {
                if (!entry->WriteBytes(reinterpret_cast<const uint8_t*>(text.data()), text.size()))
                    ++failures;
            }
        });
    }
    for (std::thread& writer : writers) writer.join();
    EXPECT_EQ(failures.load(), 0);
    std::string last = save.Read("progress.txt");
    ASSERT_EQ(last.size(), 4096u);
    // Any of the four writers may be last. Each text repeats a single letter, so a file mixed from
    // two writes would differ from 4096 copies of its first character.
    EXPECT_EQ(last, std::string(4096, last[0]));
}

// A FIFO would block the reader for ever and a huge file exhaust memory: both are refused.
TEST_F(FileSystemTest, OnlyRegularFilesOfASaneSizeAreRead) {
    save.Write("ok.txt", "fine\n");
    ASSERT_EQ(mkfifo(save.File("pipe.txt").c_str(), 0644), 0);
    { std::ofstream huge(save.File("huge.txt"), std::ios::binary); }
    // One byte more than 64 MiB (67108864). Extending the file by resizing avoids writing that
    // much data.
    std::filesystem::resize_file(save.File("huge.txt"), (std::uintmax_t(64) << 20) + 1);
    Init();
    EXPECT_EQ(Read("ok.txt"), "fine\n");
    for (const char* name : {"pipe.txt", "huge.txt"}) {
        // The scan still lists both files. The refusal comes at reading time, for text and for raw
        // bytes alike.
        ASSERT_NE(files.Find(name), nullptr) << name;
        EXPECT_EQ(Read(name), "") << name;
        int size = -1;
        EXPECT_EQ(files.ReadFile(name, size), nullptr) << name;
    }
}

TEST_F(FileSystemTest, WriteIntoMissingFolderFails) {
    // The write does not create the missing save folder, so it must exist beforehand, for instance
    // through CreateFolder.
    files.Init(data.Path(), save.Path() + "/gone");
    EXPECT_FALSE(files.GetSaveRoot().WriteTextFile("settings.txt", "x", false));
}

TEST(CreateFolder, MakesMissingParents) {
    TempDir dir;
    const std::string path = dir.Path() + "/Tamberlinworks/Corbalune";
    EXPECT_TRUE(CreateFolder(path));
    EXPECT_TRUE(std::filesystem::is_directory(path));
    // A folder that already exists counts as success, so the call can be repeated.
    EXPECT_TRUE(CreateFolder(path));
}

}  // namespace
