/*
 * Compares the text helpers' results with literal answers, often through tables of input and
 * expected output. TrimLeft, ReplaceAll and StripComments change the string they are given, so
 * those tests work on named variables, and a later check may start from an earlier result.
 * SplitLines and SplitFileExtension write to output arguments instead. The cases gather round the
 * edges: broken encodings, missing separators and numbers past their type's range.
 */
#include "engine/core/StringUtils.h"

#include <gtest/gtest.h>

namespace {

TEST(StringUtils, NarrowWideConversions) {
    EXPECT_EQ(StringToWide("Play 1"), u"Play 1");
    // Expects sign extension, not Latin-1 decoding: 0xE9 as a signed char is -23, which in 16 bits
    // is 0xFFE9.
    EXPECT_EQ(StringToWide("\xE9"), std::u16string(1, char16_t(0xFFE9)));
    EXPECT_EQ(WideToString(u"caf\u00e9 \u4e2d"), "caf? ?");
}

TEST(StringUtils, Utf8RoundTripAndInvalidInput) {
    const std::u16string text = u"J\u00fcrgen \u4e2d \U0001F600";
    // U+1F600 takes two UTF-16 units, so equality needs the surrogate pair joined on the way out
    // and split again on the way back.
    EXPECT_EQ(Utf8ToWide(WideToUtf8(text)), text);
    EXPECT_EQ(WideToUtf8(u"\u00e9"), "\xC3\xA9");
    // Bad sequences never end the program: each becomes U+FFFD.
    EXPECT_EQ(Utf8ToWide("a\xFF"
                         "b"),
              u"a\uFFFDb");
    EXPECT_EQ(Utf8ToWide("\xC3"), u"\uFFFD");
    // The lone high surrogate is replaced without swallowing the b after it. The expected literal
    // is in two pieces because b is a hex digit and would extend the \xBD escape.
    EXPECT_EQ(WideToUtf8(std::u16string{u'a', char16_t(0xD800), u'b'}),
              "a\xEF\xBF\xBD"
              "b");
    EXPECT_EQ(WideToUtf8(std::u16string{char16_t(0xDC00)}), "\xEF\xBF\xBD");
}

TEST(StringUtils, Trimming) {
    std::string s = " \t a b \r\n";
    EXPECT_EQ(TrimLeft(s), "a b \r\n");
    // TrimLeft has already shortened s itself, which is why no leading space is expected here.
    EXPECT_EQ(TrimRight(s), "a b");
    std::u16string w = u"\v x \f";
    EXPECT_EQ(TrimRight(TrimLeft(w)), u"x");
    const char text[] = "ab  ";
    EXPECT_EQ(FindTrimEnd(text, text + 4), text + 2);
    EXPECT_EQ(FindTrimEnd(text + 2, text + 4), text + 2);
    // Only ASCII white space: a no-break space is kept.
    std::u16string nbsp = u"\u00a0x";
    EXPECT_EQ(TrimLeft(nbsp), u"\u00a0x");
}

TEST(StringUtils, SplitLines) {
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"a\nb\n", {"a", "b"}},     {"a\nb", {"a"}},      {"no line feed", {}},
        {"a\r\nb\r\n", {"a", "b"}}, {"a\rb\n", {"a\rb"}}, {"\n\n", {"", ""}},
    };
    for (const auto& c : cases) {
        // Starts filled, so a SplitLines that appended without clearing would fail. Only text
        // closed by a line feed counts as a line: "a\nb" yields just a.
        std::vector<std::string> out = {"old"};
        SplitLines(c.first, out);
        EXPECT_EQ(out, c.second) << c.first;
    }
    std::vector<std::u16string> wide;
    SplitLines(u"x\r\ny", wide);
    EXPECT_EQ(wide, std::vector<std::u16string>{u"x"});
}

TEST(StringUtils, LineBreaksAndCounting) {
    std::string s = "a\nb\rc\td";
    ReplaceLineBreaksWithSpaces(s);
    EXPECT_EQ(s, "a b c d");
    EXPECT_EQ(CountLines(u""), 1);
    // A typed backslash and n count as a break too, so two breaks make three lines. The lone
    // backslash below does not.
    EXPECT_EQ(CountLines(u"one\ntwo\\nthree"), 3);
    EXPECT_EQ(CountLines(u"\\"), 1);
}

TEST(StringUtils, StripComments) {
    const std::pair<std::u16string, std::u16string> cases[] = {
        {u"key = value /* block */ more // tail\nnext = 1\n", u"key = value  more \nnext = 1\n"},
        {u"// note\nk=v\n", u"\nk=v\n"},
        {u"a /* one\ntwo\nthree */ b\nc\n", u"a  b\nc\n"},
        {u"a = 1 /* never closed\nb = 2\n", u"a = 1 "},
        {u"url = http://x.org\n", u"url = http:\n"},
        {u"a /* x */ b /* y */ c\n", u"a  b  c\n"},
        {u"k=1\r\nm=2 // c\r\n", u"k=1\nm=2 \n"},
        {u"k=1\rm=2 // c\rn=3", u"k=1\rm=2 \rn=3"},
        // What a block comment leaves joins its line; a later mark on it still counts.
        {u"a /* x\ny */ b // c\nd\n", u"a  b \nd\n"},
        {u"a /* x */// y\nb\n", u"a \nb\n"},
        {u"a // x /* y\nb */ c\n", u"a \nb */ c\n"},
        {u"/**/k=v", u"k=v"},
        {u"k=v /", u"k=v /"},
        {u"//", u""},
    };
    for (const auto& c : cases) {
        std::u16string text = c.first;
        // Line ends need care here: CR LF shrinks to LF, a CR alone stays and also ends a //
        // comment, and line feeds inside a block comment vanish with it.
        StripComments(text);
        EXPECT_EQ(text, c.second);
    }
}

TEST(StringUtils, FileNames) {
    EXPECT_EQ(GetFileExtension("archive.tar.GZ"), "gz");
    EXPECT_EQ(GetFileExtension("noext"), "");
    std::string name, extension;
    SplitFileExtension("dir/Level.LVL", name, extension);
    EXPECT_EQ(name, "dir/Level");
    EXPECT_EQ(extension, "lvl");
    SplitFileExtension("plain", name, extension);
    EXPECT_EQ(name, "plain");
    EXPECT_EQ(extension, "");
    EXPECT_EQ(ToWebpFileName("tiles/chip.png"), "tiles/chip.webp");
    EXPECT_EQ(ToWebpFileName("chip"), "chip.webp");
}

TEST(StringUtils, FormatTime) {
    const std::pair<int, std::u16string> cases[] = {
        {0, u"00:00"},    {59, u"00:59"},      {61, u"01:01"},
        {3599, u"59:59"}, {3600, u"01:00:00"}, {3725, u"01:02:05"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatTime(c.first), c.second) << c.first;
}

TEST(StringUtils, FormatShortNumber) {
    const std::pair<int, std::u16string> cases[] = {
        {0, u"0"},         {9999, u"9999"},  {10000, u"10K"},  {12300, u"12K"},
        {999999, u"999K"}, {1000000, u"1M"}, {2500000, u"2M"},
    };
    // Digits are cut, not rounded, so 999999 gives 999K; below 10000 the number is written in
    // full.
    for (const auto& c : cases) EXPECT_EQ(FormatShortNumber(c.first), c.second) << c.first;
}

TEST(StringUtils, ReplaceAll) {
    std::string s = "a-b-c";
    // The search goes on after the inserted text; rescanning it would find new dashes without end.
    ReplaceAll(s, "-", "--");
    EXPECT_EQ(s, "a--b--c");
    s = "aaa";
    ReplaceAll(s, "a", "ba");
    EXPECT_EQ(s, "bababa");
    s = "abc";
    ReplaceAll(s, "", "x");
    EXPECT_EQ(s, "abc");
    s = "%NAME% and %NAME%";
    ReplaceAll(s, "%NAME%", "Ann");
    EXPECT_EQ(s, "Ann and Ann");
}

TEST(StringUtils, UrlEncode) {
    EXPECT_EQ(UrlEncode(" "), "%20");
    EXPECT_EQ(UrlEncode("/"), "%2f");
    EXPECT_EQ(UrlEncode("-._~Az09"), "-._~Az09");
    EXPECT_EQ(UrlEncode("\xC3\xA9"), "%c3%a9");
}

TEST(StringUtils, NumberReaders) {
    EXPECT_EQ(ReadDecimalInt(u" 12ab"), 12);
    // One past the largest int is held at that limit. The float reader differs: 1e999, out of
    // range, gives 0.
    EXPECT_EQ(ReadDecimalInt("2147483648"), 2147483647);
    EXPECT_EQ(ReadDecimalInt64("-9223372036854775809"), INT64_MIN);
    EXPECT_EQ(ReadDecimalInt64(u"9223372036854775807"), INT64_MAX);
    EXPECT_FLOAT_EQ(ReadDecimalFloat(" 1.25x"), 1.25f);
    EXPECT_FLOAT_EQ(ReadDecimalFloat("-.5"), -0.5f);
    EXPECT_FLOAT_EQ(ReadDecimalFloat("+3"), 3.0f);
    EXPECT_FLOAT_EQ(ReadDecimalFloat("1e2"), 100.0f);
    EXPECT_FLOAT_EQ(ReadDecimalFloat("x"), 0.0f);
    EXPECT_FLOAT_EQ(ReadDecimalFloat("1e999"), 0.0f);
}

}  // namespace
