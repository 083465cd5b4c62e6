/*
 * Keeps one program-wide vector of key and text pairs, sorted by key so that lookups are binary
 * searches. LoadStrings reads a file through the registry, ParseStringTable cuts it into entries,
 * and SetString puts each one in its sorted place. The Localize functions search the same vector.
 * ChooseLanguage changes no strings: it sets the registry's suffix, so call it before LoadStrings
 * if localized files are to be picked.
 */
#include "engine/core/StringTable.h"

#include "engine/core/FileSystem.h"
#include "engine/core/StringUtils.h"

#include <algorithm>

namespace {

// Sorted by key with no key twice; SetString keeps it so, and LowerBound depends on it.
std::vector<StringTableEntry> table;

std::vector<StringTableEntry>::iterator LowerBound(const std::string& key) {
    return std::lower_bound(table.begin(), table.end(), key,
                            [](const StringTableEntry& e, const std::string& k) { return e.first < k; });
}

// The pointer goes into the vector, so it holds only until the next SetString or ClearStrings.
const std::u16string* FindString(const std::string& key) {
    auto at = LowerBound(key);
    return at != table.end() && at->first == key ? &at->second : nullptr;
}

// Where no closing brace follows some point of the text; many unclosed values then do not each
// search the rest of it.
struct TableScan {
    const std::u16string& text;
    size_t noCloseFrom = std::u16string::npos;

    size_t FindClosingBrace(size_t from) {
        // After a failed search from 50, a search from 50 or later answers at once.
        if (from >= noCloseFrom) return std::u16string::npos;
        size_t close = text.find(u'}', from);
        if (close == std::u16string::npos) noCloseFrom = from;
        return close;
    }
};

// One entry from the line [start, lineEnd); returns where the entry ends (a brace value may
// run over several lines). The search for "=" stays inside the line.
size_t ParseEntry(TableScan& scan, size_t start, size_t lineEnd, char16_t separator,
                  std::vector<StringTableEntry>& out) {
    const std::u16string& text = scan.text;
    size_t equals = start;
    while (equals < lineEnd && text[equals] != u'=') ++equals;
    // A line without "=" gives no entry.
    if (equals >= lineEnd) return lineEnd;
    std::string key = WideToString(text.substr(start, equals - start));
    TrimRight(key);
    size_t value = equals + 1;
    while (value < lineEnd && IsSpace(text[value])) ++value;
    if (value < lineEnd && text[value] == u'{') {
        size_t close = scan.FindClosingBrace(value + 1);
        if (close != std::u16string::npos) {
            // The braces are dropped, and so is anything from the closing brace to the line end:
            // "a={x}y" stores "x".
            out.emplace_back(key, text.substr(value + 1, close - value - 1));
            size_t end = text.find(separator, close);
            return end == std::u16string::npos ? text.size() : end;
        }
    }
    // Plain values keep their trailing spaces; an unclosed brace value is one line with its "{"
    // kept.
    out.emplace_back(key, text.substr(value, lineEnd - value));
    return lineEnd;
}

}  // namespace

void ParseStringTable(const std::u16string& source, std::vector<StringTableEntry>& out) {
    out.clear();
    std::u16string text = source;
    StripComments(text);
    // A text without line feeds is taken to end its lines with CR.
    const char16_t separator = text.find(u'\n') != std::u16string::npos ? u'\n' : u'\r';
    TableScan scan{text};
    size_t pos = 0;
    for (;;) {
        while (pos < text.size() && IsSpace(text[pos])) ++pos;
        if (pos >= text.size()) return;
        size_t lineEnd = text.find(separator, pos);
        if (lineEnd == std::u16string::npos) lineEnd = text.size();
        lineEnd = ParseEntry(scan, pos, lineEnd, separator, out);
        if (lineEnd >= text.size()) return;
        pos = lineEnd + 1;
    }
}

void LoadStrings(const std::string& fileName) {
    std::u16string text;
    if (!FileSystemInstance.ReadWideText(fileName, text, false)) return;
    std::vector<StringTableEntry> entries;
    ParseStringTable(text, entries);
    for (const StringTableEntry& entry : entries) SetString(entry.first, entry.second);
}

void SetString(const std::string& key, const std::u16string& text) {
    auto at = LowerBound(key);
    if (at != table.end() && at->first == key) {
        at->second = text;
    } else {
        table.emplace(at, key, text);
    }
}

std::u16string Localize(const std::string& key) {
    const std::u16string* text = FindString(key);
    return text ? *text : StringToWide(key);
}

std::u16string LocalizeForPlatform(const std::string& key) {
    if (const std::u16string* text = FindString(key + "_pc")) return *text;
    return Localize(key);
}

void ClearStrings() {
    // The swap also gives back the memory, which clear() would keep.
    std::vector<StringTableEntry>().swap(table);
}

void ChooseLanguage() {
    static const char* const codes[] = {"de", "es", "fr", "it", "ja", "ko", "nl", "pl", "pt", "ru", "sv"};
    for (const char* code : codes) {
        std::u16string text;
        if (FileSystemInstance.ReadWideText(std::string("strings_") + code + ".txt", text, false)) {
            FileSystemInstance.SetLanguageSuffix(code);
            return;
        }
    }
}
