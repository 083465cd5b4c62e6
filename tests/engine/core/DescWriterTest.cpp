/*
 * Pins the exact text that DescWriter and WideDescWriter produce, then checks that DescFile and
 * WideDescFile read it back to the same keys, values and blocks. Each block has a writer of its
 * own: BeginBlock ties it to its parent, the keys of the body go to the child, and EndBlock closes
 * it on the parent, innermost first. The round-trip tests hand GetText straight to a reader and
 * take the blocks out in order with NextBlock.
 */
#include "engine/core/DescWriter.h"

#include "engine/core/DescFile.h"

#include <gtest/gtest.h>

namespace {

TEST(DescWriter, KeyLinesAndLists) {
    DescWriter root;
    root.WriteIntKey("Int", -5);
    // 4294967296 is 2^32, one more than 32 unsigned bits can hold, so a writer that narrowed the
    // value would print 0.
    root.WriteUnsignedKey("Time", 4294967296ull);
    root.WriteBoolKey("On", true);
    root.WriteBoolKey("Off", false);
    root.WriteStringKey("Name", "level0101.lvl");
    root.WriteIntListKey("Empty", {});
    root.WriteIntListKey("List", {1, 2, 3});
    root.WriteStringListKey("Words", {"a", "b"});
    root.WriteFloatKey("F", 1.5f);
    EXPECT_EQ(root.GetText(),
              "Int=-5\nTime=4294967296\nOn=1\nOff=0\nName=level0101.lvl\nEmpty={ }\nList={ 1, 2, 3 }\n"
              "Words={ a, b }\nF=1.500000\n");
}

TEST(DescWriter, NestedBlocksIndentByThree) {
    DescWriter root;
    DescWriter outer;
    // Indents add up with depth: "a" is one block deep and gets three spaces, "b" is two deep and
    // gets six, while a tag and its braces stand at the parent's depth.
    DescWriter::BeginBlock(root, outer, "<Outer>");
    outer.WriteIntKey("a", 1);
    DescWriter inner;
    DescWriter::BeginBlock(outer, inner, "<Inner>");
    inner.WriteIntKey("b", 2);
    DescWriter::EndBlock(outer, inner);
    DescWriter::EndBlock(root, outer);
    EXPECT_EQ(root.GetText(), "<Outer>\n{\n   a=1\n   <Inner>\n   {\n      b=2\n   }\n}\n");
}

TEST(DescWriter, ReadsBackToTheSameKeysValuesAndBlocks) {
    DescWriter root;
    root.WriteIntKey("Version", 3);
    // The leading space is lost on the way: the value comes back as "padded", so a blank at the
    // start of a string cannot be kept in this format.
    root.WriteStringKey("Name", " padded");
    root.WriteIntListKey("Empty", {});
    root.WriteIntListKey("Stars", {0, 3, -1});
    root.WriteStringListKey("Names", {"x", "y"});
    root.WriteBoolKey("Flag", false);
    for (int i = 0; i < 2; ++i) {
        DescWriter record;
        DescWriter::BeginBlock(root, record, "<Record>");
        record.WriteIntKey("Index", i);
        DescWriter nested;
        DescWriter::BeginBlock(record, nested, "<Nested>");
        nested.WriteUnsignedKey("Time", 3000000000u + unsigned(i));
        DescWriter::EndBlock(record, nested);
        DescWriter::EndBlock(root, record);
    }
    DescFile doc(root.GetText());
    int version = 0;
    EXPECT_TRUE(doc.GetInt("Version", version));
    EXPECT_EQ(version, 3);
    std::string name;
    EXPECT_TRUE(doc.GetString("Name", name));
    EXPECT_EQ(name, "padded");
    // Seeded with a 9 so that the empty result proves GetIntList clears the list it is given.
    std::vector<int> list = {9};
    EXPECT_TRUE(doc.GetIntList("Empty", list));
    EXPECT_TRUE(list.empty());
    EXPECT_TRUE(doc.GetIntList("Stars", list));
    EXPECT_EQ(list, (std::vector<int>{0, 3, -1}));
    std::vector<std::string> names;
    EXPECT_TRUE(doc.GetStringList("Names", names));
    EXPECT_EQ(names, (std::vector<std::string>{"x", "y"}));
    std::string flagText;
    bool flag = true;
    EXPECT_TRUE(doc.GetString("Flag", flagText));
    EXPECT_TRUE(ParseBool(flagText, flag));
    EXPECT_FALSE(flag);

    std::string tag;
    DescFile record;
    // NextBlock moves on by one block per call, so the two records come out in the order written
    // and the third call, after the loop, returns false.
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(doc.NextBlock(tag, record));
        EXPECT_EQ(tag, "<Record>");
        int index = -1;
        EXPECT_TRUE(record.GetInt("Index", index));
        EXPECT_EQ(index, i);
        DescFile nested;
        ASSERT_TRUE(record.NextBlock(tag, nested));
        EXPECT_EQ(tag, "<Nested>");
        int64_t time = 0;
        EXPECT_TRUE(nested.GetInt64("Time", time));
        EXPECT_EQ(time, 3000000000 + i);
    }
    EXPECT_FALSE(doc.NextBlock(tag, record));
}

TEST(WideDescWriter, ReadsBackThroughTheWideReader) {
    WideDescWriter root;
    WideDescWriter player;
    WideDescWriter::BeginBlock(root, player, "<UserPlayer>");
    player.WriteStringKey("Id", "1234567");
    player.WriteWideStringKey("FirstName", u"J\u00fcrgen \u4e2d");
    player.WriteStringKey("CurrentLevel", "level0203.lvl");
    WideDescWriter timer;
    WideDescWriter::BeginBlock(player, timer, "<GameRequestTimer>");
    timer.WriteIntKey("Type", 2);
    timer.WriteUnsignedKey("Time", 5000000000ull);
    WideDescWriter::EndBlock(player, timer);
    WideDescWriter::EndBlock(root, player);
    // Sixteen units are the 12 of the tag, a line break, the brace, another line break and the
    // first space of the indent.
    EXPECT_EQ(root.GetText().substr(0, 16), u"<UserPlayer>\n{\n ");

    WideDescFile doc(root.GetText());
    std::string tag;
    WideDescFile body;
    ASSERT_TRUE(doc.NextBlock(tag, body));
    EXPECT_EQ(tag, "<UserPlayer>");
    std::string id;
    EXPECT_TRUE(body.GetString("Id", id));
    EXPECT_EQ(id, "1234567");
    std::u16string first;
    EXPECT_TRUE(body.GetWideString("FirstName", first));
    EXPECT_EQ(first, u"J\u00fcrgen \u4e2d");
    WideDescFile timerBody;
    ASSERT_TRUE(body.NextBlock(tag, timerBody));
    EXPECT_EQ(tag, "<GameRequestTimer>");
    int type = 0;
    int64_t time = 0;
    EXPECT_TRUE(timerBody.GetInt("Type", type));
    EXPECT_TRUE(timerBody.GetInt64("Time", time));
    EXPECT_EQ(type, 2);
    EXPECT_EQ(time, 5000000000);
}

}  // namespace
