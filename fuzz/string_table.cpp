// String-table files from arbitrary bytes: decoding, comment removal and entry parsing.
#include "engine/core/FileSystem.h"
#include "engine/core/StringTable.h"
#include "engine/core/StringUtils.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::u16string text;
    if (!BytesToWideText(data, size, text, false)) return 0;
    std::vector<StringTableEntry> entries;
    ParseStringTable(text, entries);
    for (const StringTableEntry& entry : entries) {
        SetString(entry.first, entry.second);
        // What was set last for a key is what the table gives back.
        if (Localize(entry.first) != entry.second) std::abort();
        CountLines(entry.second);
    }
    ClearStrings();
    return 0;
}
