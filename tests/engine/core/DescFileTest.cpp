/*
 * Pins down how description text is read: bracketed section lines, key = value pairs and <tag>
 * blocks in braces, each kept as a list in file order. A table of small texts runs through both
 * the narrow and the wide reader. Further tests cover the typed getters, which look up the first
 * pair with a key and convert its value, and the free parsers for lists, colours, rectangles and
 * attributes. Many cases fix odd results on exact inputs, such as a brace in a comment ending a
 * block, so a change in the reader can show up here first.
 */
#include "engine/core/DescFile.h"

#include "engine/core/StringUtils.h"

#include <gtest/gtest.h>

namespace {

// Input text with the three lists it must give, in file order and with duplicates kept; name only
// labels the case.
struct ParseCase {
    const char* name;
    std::string text;
    std::vector<std::string> sections;
    std::vector<DescPair> pairs;
    std::vector<DescPair> blocks;
};

// Found by googletest through argument-dependent lookup, so it must stay in the namespace of
// ParseCase; without it a failure would not show the case by name.
void PrintTo(const ParseCase& c, std::ostream* os) {
    *os << c.name;
}

class DescParse : public testing::TestWithParam<ParseCase> {};

TEST_P(DescParse, SectionsPairsAndBlocks) {
    const ParseCase& c = GetParam();
    DescFile doc(c.text);
    EXPECT_EQ(doc.Sections(), c.sections);
    EXPECT_EQ(doc.Pairs(), c.pairs);
    EXPECT_EQ(doc.Blocks(), c.blocks);
}

// The same cases through the wide reader: the ASCII texts give the same lists.
TEST_P(DescParse, WideReaderAgrees) {
    const ParseCase& c = GetParam();
    WideDescFile doc(StringToWide(c.text));
    EXPECT_EQ(doc.Sections(), c.sections);
    ASSERT_EQ(doc.Pairs().size(), c.pairs.size());
    // Keys are narrow in both readers and only the values are wide, so the lists are compared
    // piece by piece.
    for (size_t i = 0; i < c.pairs.size(); ++i) {
        EXPECT_EQ(doc.Pairs()[i].first, c.pairs[i].first);
        EXPECT_EQ(doc.Pairs()[i].second, StringToWide(c.pairs[i].second));
    }
    ASSERT_EQ(doc.Blocks().size(), c.blocks.size());
    for (size_t i = 0; i < c.blocks.size(); ++i) {
        EXPECT_EQ(doc.Blocks()[i].first, c.blocks[i].first);
        EXPECT_EQ(doc.Blocks()[i].second, StringToWide(c.blocks[i].second));
    }
}

// Some results need tracing. Once a text has any line feed, carriage returns are dropped and not
// treated as line ends, so "b=2\rc=3" reads as one value, "2c=3". After a block two characters are
// skipped, the brace and the one after it: "}x=1" leaves "=1", a pair with an empty key. An
// unclosed block ends at the last brace if there is a further one; with none it is no block, and
// its lines are read as pairs.
const ParseCase parseCases[] = {
    {"SpacesAroundEquals", "a = 1\nb=2\n", {}, {{"a", "1"}, {"b", "2"}}, {}},
    {"TrailingSpaceOfValueStays", "a = 1   \n", {}, {{"a", "1   "}}, {}},
    {"BraceValueAcrossLines", "a = { 1,\n 2 }\nb = {x}\n", {}, {{"a", "1,\n 2"}, {"b", "x"}}, {}},
    {"CommentCutsWebAddress", "url = http://example.org\n", {}, {{"url", "http:"}}, {}},
    {"DuplicateKeysStay", "k = 1\nk = 2\n", {}, {{"k", "1"}, {"k", "2"}}, {}},
    {"BlockWithNestedBraces",
     "<T>\n{\n x = 1\n { y }\n}\nz = 2\n",
     {},
     {{"z", "2"}},
     {{"<T>", "\n x = 1\n { y }\n"}}},
    {"JunkAfterTagPreventsBlock", "<T> junk\n{ x = 1 }\n", {}, {{"{ x", "1 }"}}, {}},
    {"CrOnlyLineEnds", "a=1\rb=2\r", {}, {{"a", "1"}, {"b", "2"}}, {}},
    {"MixedLineEndsLoseAllCr", "a=1\r\nb=2\rc=3\n", {}, {{"a", "1"}, {"b", "2c=3"}}, {}},
    {"SectionsKeepBrackets", "[one]\n  [two] rest\n[open\nx=1\n", {"[one]", "[two]"}, {{"x", "1"}}, {}},
    {"SectionsDoNotScopeKeys", "[a]\nk=1\n[b]\nk=2\n", {"[a]", "[b]"}, {{"k", "1"}, {"k", "2"}}, {}},
    {"LineWithoutEqualsIgnored", "just words\n\n   \nk=v\n", {}, {{"k", "v"}}, {}},
    {"EmptyKeyAllowed", "=v\n", {}, {{"", "v"}}, {}},
    {"CommentOnLaterLineOfBraceValueStays",
     "a = { 1 // one\n 2 // two\n }\n",
     {},
     {{"a", "1 \n 2 // two"}},
     {}},
    {"CommentInsideBlockEndsIt", "<T>\n{\n// }\nx=1\n}\n", {}, {{"x", "1"}}, {{"<T>", "\n// "}}},
    {"BlockOnTagLine", "<T> { a=1 }\nb=2\n", {}, {{"b", "2"}}, {{"<T>", " a=1 "}}},
    {"TwoCharacterSkipAfterBlock", "<T>\n{\n}x=1\ny=2\n", {}, {{"", "1"}, {"y", "2"}}, {{"<T>", "\n"}}},
    {"UnclosedBlockAtTextEnd", "<T>\n{\na=1\n{", {}, {}, {{"<T>", "\na=1\n"}}},
    {"OpeningBraceIsLastCharacter", "<T>\n{", {}, {}, {{"<T>", ""}}},
    {"BlockWithoutAnyFurtherBrace", "<T>\n{\na=1\nb=2\n", {}, {{"a", "1"}, {"b", "2"}}, {}},
    {"TagWithoutBraceReadsOn", "<T>\na=1\n", {}, {{"a", "1"}}, {}},
    {"BraceValueWithoutClose", "a = {x\nb=1\n", {}, {{"b", "1"}}, {}},
    {"EmptyText", "", {}, {}, {}},
};

// Uses the case names as test names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Cases, DescParse, testing::ValuesIn(parseCases),
                         [](const testing::TestParamInfo<ParseCase>& info) { return info.param.name; });

// A file cut short: a brace value without its "}" reads as absent (never "{" as a first item that
// shifts the rest), whole blocks before the cut stay, and the document says it was damaged.
TEST(DescFile, TextCutShortReadsTheUnclosedValueAsAbsent) {
    struct Case {
        const char* name;
        std::string text;
        bool damaged;
        const char* key;
        const char* unclosed;  // null: the key has no unclosed value
    } cases[] = {
        {"list cut before its close", "Sound=1\nMoney={ 1234", true, "Money", " 1234"},
        {"list cut after its open", "Money={", true, "Money", ""},
        {"string list cut", "Scores={ \na,b,1, \nc,d", true, "Scores", " \na,b,1, \nc,d"},
        {"block cut", "<T>\n{\nName=x\n", true, "Name", nullptr},
        {"whole file", "Money={ 1, 2 }\n<T>\n{\nx=1\n}\n", false, "Money", nullptr},
    };
    for (const Case& c : cases) {
        DescFile doc(c.text);
        EXPECT_EQ(doc.IsDamaged(), c.damaged) << c.name;
        std::vector<int> list;
        std::string rest;
        // True just for a key whose brace was never closed; rest is then the raw text after the
        // brace, with leading blanks kept.
        EXPECT_EQ(doc.GetUnclosedValue(c.key, rest), c.unclosed != nullptr) << c.name;
        if (c.unclosed) {
            // The ordinary getter must not return the partial list as if it were complete.
            EXPECT_FALSE(doc.GetIntList(c.key, list)) << c.name;
            EXPECT_EQ(rest, c.unclosed) << c.name;
        }
        EXPECT_EQ(WideDescFile(StringToWide(c.text)).IsDamaged(), c.damaged) << c.name;
    }
    DescFile kept("<A>\n{\nx=1\n}\n<B>\n{\nx=2\n");
    ASSERT_EQ(kept.Blocks().size(), 1u);
    // The second block was cut, so only the first remains; its x is not lost or mixed with the
    // other one.
    EXPECT_EQ(kept.Blocks()[0].first, "<A>");
}

TEST(DescFile, CommentsAreCutFromTheText) {
    DescFile doc("a=1 // note\nb=2\n");
    EXPECT_EQ(doc.GetText(), "a=1 \nb=2\n");
    DescFile crlf("a=1\r\nb=2\r\n");
    EXPECT_EQ(crlf.GetText(), "a=1\nb=2\n");
    // Lines inside a block body or a brace value are not read as lines: their comments stay.
    DescFile several("// head\na = { 1 // x\n 2 // y\n}\n<T> // t\n{ // kept\n}\nb=2 // z\n// tail");
    // The reader cuts a comment when it reads that line. The line that opens a brace value is
    // read, so "// x" goes; the lines the value then swallows are not, so "// y" stays.
    EXPECT_EQ(several.GetText(), "\na = { 1 \n 2 // y\n}\n<T> \n{ // kept\n}\nb=2 \n");
    // Blanks next to the braces are trimmed from a brace value, whereas a block body keeps them,
    // as the next check shows.
    EXPECT_EQ(several.Pairs(), (std::vector<DescPair>{{"a", "1 \n 2 // y"}, {"b", "2 "}}));
    EXPECT_EQ(several.Blocks(), (std::vector<DescPair>{{"<T>", " // kept\n"}}));
}

TEST(DescFile, LookupsReturnTheFirstPair) {
    DescFile doc("k = 1\nk = 2\nempty =\nname = x y\n");
    auto at = FindDescValue(doc.Pairs().begin(), doc.Pairs().end(), "k");
    ASSERT_NE(at, doc.Pairs().end());
    EXPECT_EQ(at->second, "1");
    // Keys are matched with case, so "K" does not find "k".
    EXPECT_EQ(FindDescValue(doc.Pairs().begin(), doc.Pairs().end(), "K"), doc.Pairs().end());
    int value = 7;
    EXPECT_TRUE(doc.GetInt("k", value));
    EXPECT_EQ(value, 1);
    value = 7;
    // A key with nothing after the equals sign counts as absent for a number: the result is false
    // and the caller's default stays.
    EXPECT_FALSE(doc.GetInt("empty", value));
    EXPECT_FALSE(doc.GetInt("missing", value));
    EXPECT_EQ(value, 7);
    std::string text = "keep";
    EXPECT_FALSE(doc.GetString("missing", text));
    EXPECT_EQ(text, "keep");
    EXPECT_TRUE(doc.GetString("name", text));
    EXPECT_EQ(text, "x y");
}

TEST(DescFile, IntegersUseTheLeadingNumberAndClamp) {
    const std::pair<const char*, int> cases[] = {
        {"42", 42},
        {"  -17xyz", -17},
        {"+5", 5},
        {"abc", 0},
        {"3.9", 3},
        {"99999999999999999999", 2147483647},
        {"-2147483648", -2147483648},
        {"-99999999999999999999", -2147483647 - 1},
        {"- 4", 0},
    };
    for (const auto& c : cases) {
        DescFile doc(std::string("v = ") + c.first + "\n");
        int value = 1;
        // The getter succeeds whenever the value is not empty, even for "abc", which reads as 0;
        // true does not mean that a number was there. In "- 4" the blank after the sign also ends
        // the number.
        EXPECT_TRUE(doc.GetInt("v", value)) << c.first;
        EXPECT_EQ(value, c.second) << c.first;
    }
    // 4294967296 is 2^32, too big for int, so a read that passed through 32 bits would be clamped
    // or cut.
    DescFile big("t = 4294967296\n");
    int64_t seconds = 0;
    EXPECT_TRUE(big.GetInt64("t", seconds));
    EXPECT_EQ(seconds, int64_t(4294967296));
}

TEST(DescFile, FloatsAndLists) {
    DescFile doc("f = 2.5\nbad = x\nempty =\nl = 1, 2, 3\nfl = 0.5 1.5\ns = a, b ,c\nnone = {}\n");
    float f = 9.0f;
    EXPECT_TRUE(doc.GetFloat("f", f));
    EXPECT_FLOAT_EQ(f, 2.5f);
    // Text that is no number succeeds with 0, while an empty or missing value fails and leaves the
    // 9 set below.
    EXPECT_TRUE(doc.GetFloat("bad", f));
    EXPECT_FLOAT_EQ(f, 0.0f);
    f = 9.0f;
    EXPECT_FALSE(doc.GetFloat("empty", f));
    EXPECT_FALSE(doc.GetFloat("missing", f));
    EXPECT_FLOAT_EQ(f, 9.0f);
    std::vector<int> ints = {9};
    EXPECT_TRUE(doc.GetIntList("l", ints));
    EXPECT_EQ(ints, (std::vector<int>{1, 2, 3}));
    // An empty pair of braces is a valid list of no items and clears the vector; a missing key
    // leaves the vector as it was.
    EXPECT_TRUE(doc.GetIntList("none", ints));
    EXPECT_TRUE(ints.empty());
    ints = {9};
    EXPECT_FALSE(doc.GetIntList("missing", ints));
    EXPECT_EQ(ints, std::vector<int>{9});
    std::vector<float> floats;
    EXPECT_TRUE(doc.GetFloatList("fl", floats));
    EXPECT_EQ(floats, (std::vector<float>{0.5f, 1.5f}));
    std::vector<std::string> strings;
    EXPECT_TRUE(doc.GetStringList("s", strings));
    // The blank ends "b", so the comma after it closes an empty item of its own; ListTokenizer
    // shows the same with numbers.
    EXPECT_EQ(strings, (std::vector<std::string>{"a", "b", "", "c"}));
}

TEST(DescFile, NextBlockWalksInOrderAndResetsOnLoad) {
    DescFile doc("<A>\n{\nx=1\n}\n<B>\n{\ny=2\n}\n");
    std::string tag;
    DescFile body;
    ASSERT_TRUE(doc.NextBlock(tag, body));
    EXPECT_EQ(tag, "<A>");
    std::string x;
    EXPECT_TRUE(body.GetString("x", x));
    EXPECT_EQ(x, "1");
    ASSERT_TRUE(doc.NextBlock(tag, body));
    EXPECT_EQ(tag, "<B>");
    // NextBlock replaces the whole body, so nothing of block <A> is left in it.
    EXPECT_FALSE(body.GetString("x", x));
    EXPECT_FALSE(doc.NextBlock(tag, body));
    // At the end the call returns false and leaves the last tag in place, so callers must go by
    // the result and not by the tag.
    EXPECT_EQ(tag, "<B>");
    // Loading new text sets the walk back to the first block.
    doc.Load("<C>\n{\n}\n");
    ASSERT_TRUE(doc.NextBlock(tag, body));
    EXPECT_EQ(tag, "<C>");
}

TEST(DescFile, ListTokenizer) {
    // A comma or a blank ends an item, and blanks after it are skipped. "1 , 2" therefore gives 1
    // at the blank, an empty item read as 0 at the comma, then 2. A comma at the end adds nothing
    // after itself, but a lone "," closes one empty item.
    const std::pair<const char*, std::vector<int>> cases[] = {
        {"1, 2, 3", {1, 2, 3}},
        {"1,2,3", {1, 2, 3}},
        {"1 2 3", {1, 2, 3}},
        {"1, 2, ", {1, 2}},
        {"1,,2", {1, 0, 2}},
        {"1 , 2", {1, 0, 2}},
        {"", {}},
        {"   ", {}},
        {",", {0}},
    };
    for (const auto& c : cases) {
        // The old content shows that the parser replaces the vector and does not append to it.
        std::vector<int> out = {99};
        EXPECT_TRUE(ParseIntList(c.first, out));
        EXPECT_EQ(out, c.second) << '"' << c.first << '"';
    }
}

TEST(DescFile, ParseBool) {
    // Exactly "0" and "false" are false. Other non-empty text counts as true, including "no",
    // "False" with a capital and "00".
    const std::pair<const char*, bool> cases[] = {{"0", false}, {"false", false}, {"1", true},
                                                  {"no", true}, {"False", true},  {"00", true}};
    for (const auto& c : cases) {
        // Starts at the opposite value, so the check passes only if the parser really writes its
        // result.
        bool out = !c.second;
        EXPECT_TRUE(ParseBool(c.first, out)) << c.first;
        EXPECT_EQ(out, c.second) << c.first;
    }
    bool out = true;
    EXPECT_FALSE(ParseBool("", out));
    EXPECT_TRUE(out);
}

TEST(DescFile, ParseColor) {
    uint8_t bytes[4] = {7, 7, 7, 7};
    EXPECT_TRUE(ParseColor("255, 0, 0", bytes));
    // Text order is red, green, blue, but the bytes are stored blue first. With three numbers the
    // fourth byte keeps its value, here 7.
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 4), (std::vector<uint8_t>{0, 0, 255, 7}));
    EXPECT_TRUE(ParseColor("1, 2, 3, 4", bytes));
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 4), (std::vector<uint8_t>{3, 2, 1, 4}));
    EXPECT_TRUE(ParseColor("256 -1 511", bytes));
    // Numbers keep their low byte instead of being clamped: 256 becomes 0, while -1 and 511 become
    // 255. Stored in reverse that is 255, 255, 0.
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 4), (std::vector<uint8_t>{255, 255, 0, 4}));
    EXPECT_FALSE(ParseColor("1, 2", bytes));
    EXPECT_FALSE(ParseColor("1, 2, 3, 4, 5", bytes));
    // Two or five numbers are refused before anything is written.
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 4), (std::vector<uint8_t>{255, 255, 0, 4}));
}

TEST(DescFile, ParseRect) {
    float rect[4] = {9, 9, 9, 9};
    EXPECT_TRUE(ParseRect("1.5, 2, 3, 4.25", rect));
    EXPECT_EQ(std::vector<float>(rect, rect + 4), (std::vector<float>{1.5f, 2, 3, 4.25f}));
    EXPECT_FALSE(ParseRect("1 2 3", rect));
    // Exactly four numbers are needed; with three the old rectangle stays whole.
    EXPECT_FLOAT_EQ(rect[0], 1.5f);
}

TEST(DescFile, Attributes) {
    const std::string line = "char id=65 x=10 y=\"20\" page=0 scale=1.5,2";
    std::string out = "old";
    GetAttribute(line, "x=", out);
    EXPECT_EQ(out, "10");
    GetAttribute(line, "y=", out);
    EXPECT_EQ(out, "20");
    out = "\"quoted\"";
    GetAttribute(line, "missing=", out);
    // With the attribute missing, out keeps its old text, yet the quotes are stripped all the
    // same, so a quoted default comes back without them.
    EXPECT_EQ(out, "quoted");
    float pair[2] = {0, 0};
    GetAttributeFloatPair(line, "scale=", pair);
    EXPECT_FLOAT_EQ(pair[0], 1.5f);
    EXPECT_FLOAT_EQ(pair[1], 2.0f);
    GetAttributeFloatPair(line, "page=", pair);  // a comma later on the line still counts
    EXPECT_FLOAT_EQ(pair[0], 0.0f);
    float untouched[2] = {5, 5};
    GetAttributeFloatPair("a=1", "a=", untouched);
    // With no comma after the name, neither float is written.
    EXPECT_FLOAT_EQ(untouched[0], 5.0f);
}

TEST(WideDescFile, KeysNarrowedValuesWide) {
    std::u16string text = u"[Se\u00e9]\nn\u00e4me = J\u00fcrgen\nlevel = 12\n<P\u00e9>\n{\nx = \u00e9\n}\n";
    WideDescFile doc(text);
    // Each character outside ASCII turns into "?" in sections, keys and tags, so lookups must
    // spell the key that way, and names that differ only in such characters become equal.
    EXPECT_EQ(doc.Sections(), std::vector<std::string>{"[Se?]"});
    std::u16string wide;
    EXPECT_TRUE(doc.GetWideString("n?me", wide));
    EXPECT_EQ(wide, u"J\u00fcrgen");
    std::string narrow;
    EXPECT_TRUE(doc.GetString("n?me", narrow));
    // The same value read through the narrow getter loses the letter that GetWideString keeps.
    EXPECT_EQ(narrow, "J?rgen");
    int level = 0;
    EXPECT_TRUE(doc.GetInt("level", level));
    EXPECT_EQ(level, 12);
    std::string tag;
    WideDescFile body;
    ASSERT_TRUE(doc.NextBlock(tag, body));
    EXPECT_EQ(tag, "<P?>");
    EXPECT_TRUE(body.GetWideString("x", wide));
    EXPECT_EQ(wide, u"\u00e9");
    EXPECT_FALSE(doc.NextBlock(tag, body));
}

}  // namespace

namespace {

// Several values cut short: each reads to the end of the text as it stood when its line was
// read (its own comment cut, the later ones not yet).
TEST(DescFile, EveryUnclosedValueReadsToTheEndOfTheText) {
    // An unclosed brace does not swallow what follows: reading goes on with the next line, which
    // is how b and c are found as well.
    DescFile doc("a = {1 // c\nb = {2 // d\n3\nc = {\n");
    EXPECT_TRUE(doc.IsDamaged());
    EXPECT_TRUE(doc.Pairs().empty());
    const std::pair<const char*, const char*> cases[] = {
        {"a", "1 \nb = {2 // d\n3\nc = {\n"}, {"b", "2 \n3\nc = {\n"}, {"c", "\n"}};
    for (const auto& c : cases) {
        std::string value;
        EXPECT_TRUE(doc.GetUnclosedValue(c.first, value)) << c.first;
        EXPECT_EQ(value, c.second) << c.first;
    }
    std::string value = "keep";
    EXPECT_FALSE(doc.GetUnclosedValue("d", value));
    EXPECT_EQ(value, "keep");
    // The text may end directly after the value, with no line feed.
    DescFile last("x = {1");
    EXPECT_TRUE(last.GetUnclosedValue("x", value));
    EXPECT_EQ(value, "1");
}

}  // namespace
