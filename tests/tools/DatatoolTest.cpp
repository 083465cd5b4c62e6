/*
 * Runs the datatool program through the shell and compares its exit status, output and files with
 * what the engine's own text functions produce. The fixture keeps inputs, outputs and captured
 * streams in one temporary folder per test. Where possible, expected bytes come from ScrambleText,
 * BytesToWideText or a save written by FileSystem, so a tool that drifts from the game's formats
 * fails here.
 */
#include "engine/core/FileSystem.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>

namespace {

struct Result {
    int status = -1;
    std::string out;
    std::string err;
};

class Datatool : public testing::Test {
protected:
    Result Run(const std::string& arguments) {
        const char* build = std::getenv("CORBALUNE_BUILD_DIR");
        std::string tool = std::string(build ? build : ".") + "/bin/datatool";
        // Both streams land in files that the next Run overwrites; the Result holds copies, so
        // earlier results stay valid.
        std::string command = tool + " " + arguments + " >" + dir.File("stdout") + " 2>" + dir.File("stderr");
        int raw = std::system(command.c_str());
        Result result;
        // system returns a wait status, not an exit code. A tool killed by a signal gives -1,
        // which no exit code can equal.
        result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        result.out = dir.Read("stdout");
        result.err = dir.Read("stderr");
        return result;
    }
    std::string Path(const std::string& name) { return dir.File(name); }

    TempDir dir;
};

std::string Utf16Le(const std::u16string& text) {
    // The byte order mark comes first, then each unit low byte first: U+00E9 becomes E9 00.
    std::string out = "\xFF\xFE";
    for (char16_t u : text) {
        out.push_back(char(u & 0xFF));
        out.push_back(char(u >> 8));
    }
    return out;
}

TEST_F(Datatool, ScrambleMatchesTheGameAndUnscrambleRestores) {
    const std::string text = "Coins=10\nName=x\n";
    dir.Write("plain.txt", text);
    ASSERT_EQ(Run("scramble " + Path("plain.txt") + " " + Path("s.txt")).status, 0);
    // ScrambleText works in place, so it gets a copy and the original is kept for the round trip.
    std::string expected = text;
    ScrambleText(expected);
    EXPECT_EQ(dir.Read("s.txt"), expected);
    ASSERT_EQ(Run("unscramble " + Path("s.txt") + " " + Path("back.txt")).status, 0);
    EXPECT_EQ(dir.Read("back.txt"), text);
}

TEST_F(Datatool, WideScrambleKeepsTheMarkAndReadsLikeASave) {
    const std::u16string text = u"<Player>\n{\nFirstName=Zo\u00e9\n}\n";
    dir.Write("players.txt", Utf16Le(text));
    ASSERT_EQ(Run("scramble --wide " + Path("players.txt") + " " + Path("s.txt")).status, 0);
    const std::string scrambled = dir.Read("s.txt");
    // Scrambling keeps the length: 27 units make 2 + 27 * 2 = 56 bytes, with the mark left
    // readable in front.
    ASSERT_EQ(scrambled.size(), 2 + text.size() * 2);
    EXPECT_EQ(scrambled.substr(0, 2), "\xFF\xFE");
    std::u16string read;
    ASSERT_TRUE(
        BytesToWideText(reinterpret_cast<const uint8_t*>(scrambled.data()), scrambled.size(), read, true));
    EXPECT_EQ(read, text);
    ASSERT_EQ(Run("unscramble --wide " + Path("s.txt") + " " + Path("back.txt")).status, 0);
    EXPECT_EQ(dir.Read("back.txt"), Utf16Le(text));
}

TEST_F(Datatool, DumpPrintsWhatTheGameParses) {
    std::string text =
        "[Main]\r\nName = Pack one // comment\r\nList = { 1,\r\n 2 }\r\nTab = a\tb\\c\r\n"
        "<Level>\r\n{\r\n   File=level0101.lvl\r\n}\r\n";
    ScrambleText(text);
    dir.Write("pack.desc", text);
    Result r = Run("dump --scrambled " + Path("pack.desc"));
    EXPECT_EQ(r.status, 0);
    // The comment goes but the space before it stays. Braces around the list and carriage returns
    // are dropped, while line feeds, tabs and backslashes are printed as escapes, which keeps each
    // entry on one line.
    EXPECT_EQ(r.out,
              "section [Main]\n"
              "pair Name=Pack one \n"
              "pair List=1,\\n 2\n"
              "pair Tab=a\\tb\\\\c\n"
              "block <Level> \\n   File=level0101.lvl\\n\n");
}

TEST_F(Datatool, DumpWideOfAGameSave) {
    // The save is written by the engine itself, in a folder apart from the fixture's, so the tool
    // is tested on real save bytes.
    TempDir save;
    FileSystem files;
    files.Init("", save.Path());
    ASSERT_TRUE(files.GetSaveRoot().WriteWideTextFile("players.txt",
                                                      u"<UserPlayer>\n{\nFirstName=J\u00fcrgen\n}\nId=7\n"));
    Result r = Run("dump --wide --scrambled " + save.File("players.txt"));
    EXPECT_EQ(r.status, 0);
    // Pairs are printed ahead of blocks, although Id follows the block in the file. The u with
    // umlaut comes out as UTF-8, C3 BC.
    EXPECT_EQ(r.out, "pair Id=7\nblock <UserPlayer> \\nFirstName=J\xC3\xBCrgen\\n\n");
}

TEST_F(Datatool, StringsPrintsEntriesInFileOrder) {
    dir.Write("strings.txt",
              Utf16Le(u"// header\r\nplay = Play\r\nmulti = {one\r\ntwo}\r\ncaf\u00e9=Caf\u00e9\r\n"));
    Result r = Run("strings " + Path("strings.txt"));
    EXPECT_EQ(r.status, 0);
    // A character outside ASCII prints as a question mark in a key but as UTF-8 in the text.
    EXPECT_EQ(r.out, "play=Play\nmulti=one\\ntwo\ncaf?=Caf\xC3\xA9\n");
}

// A later entry for a key replaces the earlier text, as in the game's table; the key stays where
// it first appeared.
TEST_F(Datatool, StringsPrintsTheTableAsTheGameHoldsIt) {
    dir.Write("strings.txt", Utf16Le(u"play=Play\r\nquit=Quit\r\nplay=Play again\r\nhelp=Help\r\n"
                                     u"quit=Leave\r\nplay=Go\r\n"));
    Result r = Run("strings " + Path("strings.txt"));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "play=Go\nquit=Leave\nhelp=Help\n");
}

TEST_F(Datatool, ErrorsExitWithOneAndAReason) {
    const std::string missing = Path("missing.txt");
    // Three bytes can't be whole 16-bit units, so the wide readers have to refuse this file.
    dir.Write("odd.txt", "abc");
    const std::string cases[] = {
        "",
        "nonsense",
        "dump " + missing,
        "dump",
        "scramble " + missing + " " + Path("out"),
        "scramble --wide " + Path("odd.txt") + " " + Path("out"),
        "dump --wide " + Path("odd.txt"),
        "strings " + Path("odd.txt"),
        "unscramble onlyone",
    };
    // The arguments are added to each failure message, since the loop would otherwise hide which
    // case broke.
    for (const std::string& arguments : cases) {
        Result r = Run(arguments);
        EXPECT_EQ(r.status, 1) << arguments;
        EXPECT_FALSE(r.err.empty()) << arguments;
    }
}

}  // namespace
