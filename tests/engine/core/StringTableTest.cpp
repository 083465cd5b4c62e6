/*
 * Checks how string tables are parsed, looked up and chosen by language. ParseStringTable splits
 * wide text into keys and values, LoadStrings adds a file's entries to a table shared by the whole
 * program, and Localize looks keys up there. ChooseLanguage sets the suffix that later LoadStrings
 * calls follow. The table and FileSystemInstance are global, so the fixture resets them around
 * each test, and files must be on disk before Init.
 */
#include "engine/core/StringTable.h"

#include "engine/core/FileSystem.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace {

// Writes the low byte first. The mark can be left out to test a file that does not state its byte
// order.
std::string Utf16Le(const std::u16string& text, bool mark = true) {
    std::string out = mark ? "\xFF\xFE" : "";
    for (char16_t u : text) {
        out.push_back(char(u & 0xFF));
        out.push_back(char(u >> 8));
    }
    return out;
}

std::string Utf16Be(const std::u16string& text) {
    std::string out = "\xFE\xFF";
    for (char16_t u : text) {
        out.push_back(char(u >> 8));
        out.push_back(char(u & 0xFF));
    }
    return out;
}

struct TableCase {
    const char* name;
    std::u16string text;
    std::vector<StringTableEntry> entries;
};

// GoogleTest finds this by argument type and prints the case name in place of a dump of the raw
// bytes.
void PrintTo(const TableCase& c, std::ostream* os) {
    *os << c.name;
}

class StringTableParse : public testing::TestWithParam<TableCase> {};

TEST_P(StringTableParse, Entries) {
    // The old entry must be gone afterwards, since parsing replaces the list and does not append.
    std::vector<StringTableEntry> out = {{"old", u"x"}};
    ParseStringTable(GetParam().text, out);
    EXPECT_EQ(out, GetParam().entries);
}

const TableCase tableCases[] = {
    {"TrailingSpaceKept", u"title = Hello \n", {{"title", u"Hello "}}},
    {"EmptyValue", u"title=\nnext=1\n", {{"title", u""}, {"next", u"1"}}},
    {"BraceValueAcrossLines",
     u"a = {Line one\nLine two}\nb = 2\n",
     {{"a", u"Line one\nLine two"}, {"b", u"2"}}},
    {"BraceValueEndsItsEntryAtTheLineBreak", u"a = {x} tail\nb = 2\n", {{"a", u"x"}, {"b", u"2"}}},
    {"LineCommentOnly", u"// note\nk=v\n", {{"k", u"v"}}},
    {"BlockCommentOverThreeLines", u"/* one\ntwo\nthree */\nk=v\n", {{"k", u"v"}}},
    {"TrailingCommentsRemoved", u"k = v /* c */ w // d\n", {{"k", u"v  w "}}},
    {"KeyNarrowedAndTrimmed", u"  n\u00e4me\t= x\n", {{"n?me", u"x"}}},
    {"NoEscapes", u"k = a\\nb\n", {{"k", u"a\\nb"}}},
    {"LinesWithoutEqualsIgnored", u"\n\n  just text\nk=v", {{"k", u"v"}}},
    {"CrOnlyText", u"a=1\rb=2\r", {{"a", u"1"}, {"b", u"2"}}},
    {"DuplicatesInFileOrder", u"k=1\nk=2\n", {{"k", u"1"}, {"k", u"2"}}},
    {"UnclosedBraceKeepsTheLine", u"a = {x\nb=1\n", {{"a", u"{x"}, {"b", u"1"}}},
    {"TwoUnclosedBraces", u"a = {x\nb = {y\nc=1", {{"a", u"{x"}, {"b", u"{y"}, {"c", u"1"}}},
    {"EqualsOnALaterLineIsNotThisLines", u"key\n=v\n", {{"", u"v"}}},
};

// The case name becomes part of the test name, so it must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Cases, StringTableParse, testing::ValuesIn(tableCases),
                         [](const testing::TestParamInfo<TableCase>& info) { return info.param.name; });

class StringTableTest : public testing::Test {
protected:
    void SetUp() override {
        ClearStrings();
        FileSystemInstance.SetLanguageSuffix("");
    }
    void TearDown() override {
        ClearStrings();
        FileSystemInstance.SetLanguageSuffix("");
        // Makes the global file system let go of the temporary folders, which are deleted with the
        // fixture right after this.
        FileSystemInstance.Init("", "");
    }
    void Init() { FileSystemInstance.Init(data.Path(), save.Path()); }

    TempDir data;
    TempDir save;
};

TEST_F(StringTableTest, MissingKeyShowsItself) {
    EXPECT_EQ(Localize("play"), u"play");
    SetString("play", u"Play!");
    EXPECT_EQ(Localize("play"), u"Play!");
    SetString("play", u"Again");
    EXPECT_EQ(Localize("play"), u"Again");
}

TEST_F(StringTableTest, PlatformVariantFirst) {
    SetString("credits", u"Credits");
    EXPECT_EQ(LocalizeForPlatform("credits"), u"Credits");
    SetString("credits_pc", u"Credits (desktop)");
    EXPECT_EQ(LocalizeForPlatform("credits"), u"Credits (desktop)");
    // The "_pc" key is tried first, then the plain key. When both are missing, the plain key is
    // shown, not "none_pc".
    EXPECT_EQ(LocalizeForPlatform("none"), u"none");
}

TEST_F(StringTableTest, LoadsBothByteOrdersAndLaterFilesReplace) {
    data.Write("strings.txt", Utf16Le(u"a = first\r\nb = keep\r\n"));
    data.Write("tutorial.txt", Utf16Be(u"a = second\n"));
    data.Write("plain.txt", Utf16Le(u"c = no mark\n", false));
    data.Write("empty.txt", "");
    Init();
    LoadStrings("strings.txt");
    EXPECT_EQ(Localize("a"), u"first");
    LoadStrings("tutorial.txt");
    LoadStrings("plain.txt");
    LoadStrings("empty.txt");
    LoadStrings("missing.txt");
    // Files are merged key by key: the second table replaces "a" while "b" from the first stays.
    // The empty and the missing file change nothing.
    EXPECT_EQ(Localize("a"), u"second");
    EXPECT_EQ(Localize("b"), u"keep");
    EXPECT_EQ(Localize("c"), u"no mark");
}

TEST_F(StringTableTest, ChooseLanguageTakesTheFirstReadableTable) {
    data.Write("strings_fr.txt", Utf16Le(u"k=fr\n"));
    data.Write("strings_de.txt", Utf16Le(u"k=de\n"));
    data.Write("strings_es.txt", "");  // empty: not a language
    data.Write("strings.txt", Utf16Le(u"k=en\n"));
    Init();
    ChooseLanguage();
    // The French table is readable too and was written first, so the order comes from
    // ChooseLanguage and not from the files' creation.
    EXPECT_EQ(FileSystemInstance.GetLanguageSuffix(), "de");
    // The plain name is requested, but the suffix just chosen leads to strings_de.txt.
    LoadStrings("strings.txt");
    EXPECT_EQ(Localize("k"), u"de");
}

TEST_F(StringTableTest, ChooseLanguageSkipsEmptyTablesAndKeepsNone) {
    data.Write("strings_de.txt", "");
    data.Write("strings_sv.txt", Utf16Le(u"k=sv\n"));
    Init();
    ChooseLanguage();
    EXPECT_EQ(FileSystemInstance.GetLanguageSuffix(), "sv");
    // Clears the "sv" from the first half, so the last check shows that a folder without any
    // tables leaves the suffix empty.
    FileSystemInstance.SetLanguageSuffix("");
    TempDir bare;
    FileSystemInstance.Init(bare.Path(), save.Path());
    ChooseLanguage();
    EXPECT_EQ(FileSystemInstance.GetLanguageSuffix(), "");
}

}  // namespace
