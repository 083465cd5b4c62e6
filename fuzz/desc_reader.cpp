// Desc documents from arbitrary bytes, narrow and wide, blocks walked to the bottom.
#include "engine/core/DescFile.h"
#include "engine/core/FileSystem.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

// Feeds each value to every parser whatever it was meant to be, so the list parsers also meet
// colours and plain words. The results go unused: the parsers only have to return.
void ReadValues(const DescFile& doc) {
    for (const DescPair& pair : doc.Pairs()) {
        std::vector<int> ints;
        std::vector<float> floats;
        std::vector<std::string> strings;
        uint8_t color[4];
        float rect[4];
        float two[2];
        bool flag;
        int number;
        int64_t seconds;
        float real;
        ParseIntList(pair.second, ints);
        ParseFloatList(pair.second, floats);
        ParseStringList(pair.second, strings);
        ParseColor(pair.second, color);
        ParseRect(pair.second, rect);
        ParseBool(pair.second, flag);
        doc.GetInt(pair.first, number);
        doc.GetInt64(pair.first, seconds);
        doc.GetFloat(pair.first, real);
        std::string attribute;
        GetAttribute(pair.second, "x=", attribute);
        GetAttributeFloatPair(pair.second, "y=", two);
    }
}

void Walk(DescFile& doc, int depth) {
    ReadValues(doc);
    // Values are read before this test, so blocks at depth 21 are still parsed but not opened. The
    // limit keeps deeply nested input from exhausting the stack.
    if (depth > 20) return;
    std::string tag;
    DescFile body;
    while (doc.NextBlock(tag, body)) Walk(body, depth + 1);
}

// The wide counterpart of Walk, with the same depth limit; GetString also exercises the conversion
// to narrow text.
void WalkWide(WideDescFile& doc, int depth) {
    for (const WideDescPair& pair : doc.Pairs()) {
        std::string narrow;
        int number;
        doc.GetString(pair.first, narrow);
        doc.GetInt(pair.first, number);
    }
    if (depth > 20) return;
    std::string tag;
    WideDescFile body;
    while (doc.NextBlock(tag, body)) WalkWide(body, depth + 1);
}

}  // namespace

// The same bytes go through both readers. The narrow walk runs whatever BytesToText returns, the
// wide one only when its conversion succeeds.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text;
    BytesToText(data, size, text, false);
    DescFile doc(text);
    Walk(doc, 0);
    std::u16string wide;
    if (BytesToWideText(data, size, wide, false)) {
        WideDescFile wideDoc(wide);
        WalkWide(wideDoc, 0);
    }
    return 0;
}
