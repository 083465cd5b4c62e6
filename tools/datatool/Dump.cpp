/*
 * Prints parsed data files as text, one item per line. Both commands read the whole file, decode
 * its bytes to narrow or wide text, hand that to a parser and escape the parts on output. The dump
 * lists sections, pairs and blocks as separate groups, while the string listing first merges
 * repeated keys. Wide text is converted to UTF-8 before it is escaped, so both kinds share one
 * output path.
 */
#include "engine/core/DescFile.h"
#include "engine/core/FileSystem.h"
#include "engine/core/StringTable.h"
#include "engine/core/StringUtils.h"
#include "tools/datatool/Commands.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <vector>

namespace {

std::string Escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            // The backslash is doubled so that output stays unambiguous: a real line break prints
            // as \n, while a backslash followed by the letter n prints as \\n.
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                out.push_back(c);
        }
    }
    return out;
}

std::string Escape(const std::u16string& text) {
    return Escape(WideToUtf8(text));
}

void PrintLine(const char* kind, const std::string& text) {
    std::fputs(kind, stdout);
    std::fputc(' ', stdout);
    // Written by length rather than as a C string, so a zero byte inside the text does not cut the
    // line short.
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
}

// Serves both the narrow and the wide document class; the overloads of Escape absorb the
// difference in string type.
template <class Doc>
void PrintDocument(const Doc& doc) {
    for (const std::string& section : doc.Sections()) PrintLine("section", Escape(section));
    for (const auto& pair : doc.Pairs()) PrintLine("pair", Escape(pair.first) + "=" + Escape(pair.second));
    for (const auto& block : doc.Blocks())
        PrintLine("block", Escape(block.first) + " " + Escape(block.second));
}

const uint8_t* Bytes(const std::string& bytes) {
    return reinterpret_cast<const uint8_t*>(bytes.data());
}

}  // namespace

int RunDump(int argc, char** argv) {
    bool wide = false, scrambled = false;
    int i = 1;
    // Stops at the first argument that is not a known option. An unknown option that comes last is
    // therefore taken as the file name, and one with more arguments after it leads to the usage
    // message.
    for (; i < argc && argv[i][0] == '-' && argv[i][1] == '-'; ++i) {
        if (std::strcmp(argv[i], "--wide") == 0) {
            wide = true;
        } else if (std::strcmp(argv[i], "--scrambled") == 0) {
            scrambled = true;
        } else {
            break;
        }
    }
    // Exactly one argument must remain; with none left, i equals argc and this test fails as well.
    if (i != argc - 1) {
        std::fprintf(stderr, "usage: datatool dump [--wide] [--scrambled] FILE\n");
        return 1;
    }
    std::string bytes;
    if (!ReadWholeFile(argv[i], bytes)) return 1;
    if (!wide) {
        std::string text;
        BytesToText(Bytes(bytes), bytes.size(), text, scrambled);
        PrintDocument(DescFile(text));
        return 0;
    }
    std::u16string text;
    if (!BytesToWideText(Bytes(bytes), bytes.size(), text, scrambled)) {
        std::fprintf(stderr, "datatool: %s is not UTF-16 text (shorter than 3 bytes or odd byte count)\n",
                     argv[i]);
        return 1;
    }
    PrintDocument(WideDescFile(text));
    return 0;
}

int RunStrings(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: datatool strings FILE\n");
        return 1;
    }
    std::string bytes;
    if (!ReadWholeFile(argv[1], bytes)) return 1;
    std::u16string text;
    if (!BytesToWideText(Bytes(bytes), bytes.size(), text, false)) {
        std::fprintf(stderr, "datatool: %s is not UTF-16 text (shorter than 3 bytes or odd byte count)\n",
                     argv[1]);
        return 1;
    }
    std::vector<StringTableEntry> entries;
    ParseStringTable(text, entries);
    // The table as the game holds it: a later entry for a key replaces the earlier text, and the
    // key keeps the place of its first entry.
    std::vector<StringTableEntry> table;
    std::map<std::string, size_t> places;
    for (StringTableEntry& entry : entries) {
        // The size before the insertion is the index the new entry will get. If the key is already
        // there, emplace changes nothing and returns its earlier place. For a=1, b=2, a=3 the
        // table ends as a=3, b=2.
        auto place = places.emplace(entry.first, table.size());
        if (place.second)
            table.push_back(std::move(entry));
        else
            table[place.first->second].second = std::move(entry.second);
    }
    for (const StringTableEntry& entry : table) {
        std::string line = Escape(entry.first) + "=" + Escape(entry.second) + "\n";
        std::fwrite(line.data(), 1, line.size(), stdout);
    }
    return 0;
}
