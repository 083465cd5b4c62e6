#pragma once
// Engine core: the reader of the desc text format, which every data file, layout, level and save is
// written in.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The desc text format: "[section]" lines, "key = value" lines, "// comments" and tagged
// blocks ("<Tag>" then a braced body that is desc text again). Keys are not scoped by
// sections; every lookup returns the first pair of a key. A brace value that is never closed
// (a file cut short) is no pair at all: its key reads as absent.

using DescPair = std::pair<std::string, std::string>;
using WideDescPair = std::pair<std::string, std::u16string>;

// A brace value never closed: its key, the rest of its own line after the "{", and where the
// text after that line begins (kept once for all such values in DescUnclosedTail).
struct DescUnclosedValue {
    std::string key;
    std::string line;
    size_t tailFrom = 0;
};
struct DescUnclosedTail {
    size_t start = 0;
    std::string text;
};

class DescFile {
public:
    DescFile() = default;
    explicit DescFile(const std::string& text);
    void Load(const std::string& text);

    // The next block at the cursor, its body parsed into body; false when none is left.
    bool NextBlock(std::string& tag, DescFile& body);

    // Each returns false and leaves out untouched when the key is missing.
    bool GetString(const std::string& key, std::string& out) const;
    // Also false for an empty value.
    bool GetInt(const std::string& key, int& out) const;
    bool GetInt64(const std::string& key, int64_t& out) const;
    bool GetFloat(const std::string& key, float& out) const;
    bool GetIntList(const std::string& key, std::vector<int>& out) const;
    bool GetFloatList(const std::string& key, std::vector<float>& out) const;
    bool GetStringList(const std::string& key, std::vector<std::string>& out) const;
    // A brace value never closed: everything after its "{" to the end of the text.
    bool GetUnclosedValue(const std::string& key, std::string& out) const;
    // A brace value or a block was never closed: the text was cut short.
    bool IsDamaged() const { return damaged_; }

    const std::string& GetText() const { return text_; }
    const std::vector<std::string>& Sections() const { return sections_; }
    const std::vector<DescPair>& Pairs() const { return pairs_; }
    // Tag with its angle brackets, body as raw text between the braces.
    const std::vector<DescPair>& Blocks() const { return blocks_; }

private:
    const std::string* FindValue(const std::string& key) const;

    std::string text_;
    std::vector<std::string> sections_;
    std::vector<DescPair> pairs_;
    std::vector<DescPair> blocks_;
    std::vector<DescUnclosedValue> unclosed_;
    DescUnclosedTail unclosedTail_;
    bool damaged_ = false;
    size_t blockCursor_ = 0;
};

// The same format over UTF-16 text: sections, keys and tags are narrowed (units of 0x80 and
// above become "?"), values and bodies stay wide.
class WideDescFile {
public:
    WideDescFile() = default;
    explicit WideDescFile(const std::u16string& text);
    void Load(const std::u16string& text);

    bool NextBlock(std::string& tag, WideDescFile& body);

    // The value narrowed.
    bool GetString(const std::string& key, std::string& out) const;
    bool GetWideString(const std::string& key, std::u16string& out) const;
    bool GetInt(const std::string& key, int& out) const;
    bool GetInt64(const std::string& key, int64_t& out) const;
    bool IsDamaged() const { return damaged_; }

    const std::u16string& GetText() const { return text_; }
    const std::vector<std::string>& Sections() const { return sections_; }
    const std::vector<WideDescPair>& Pairs() const { return pairs_; }
    const std::vector<WideDescPair>& Blocks() const { return blocks_; }

private:
    const std::u16string* FindValue(const std::string& key) const;

    std::u16string text_;
    std::vector<std::string> sections_;
    std::vector<WideDescPair> pairs_;
    std::vector<WideDescPair> blocks_;
    bool damaged_ = false;
    size_t blockCursor_ = 0;
};

// The first pair in [first, last) whose key equals key byte for byte, or last.
std::vector<DescPair>::const_iterator FindDescValue(std::vector<DescPair>::const_iterator first,
                                                    std::vector<DescPair>::const_iterator last,
                                                    const std::string& key);

// An empty value gives false; "0" and "false" read as false, anything else as true.
bool ParseBool(const std::string& value, bool& out);
// "r, g, b" or "r, g, b, a" into bytes (b, g, r, a); three numbers leave out[3] alone.
bool ParseColor(const std::string& value, uint8_t out[4]);
// Exactly four numbers: x1, y1, x2, y2.
bool ParseRect(const std::string& value, float out[4]);
// Tokens split at commas and spaces; out is emptied first. Always true.
bool ParseIntList(const std::string& value, std::vector<int>& out);
bool ParseFloatList(const std::string& value, std::vector<float>& out);
bool ParseStringList(const std::string& value, std::vector<std::string>& out);

// For 'key=value key=value' lines: the text after the key up to the next space, quotes removed.
void GetAttribute(const std::string& line, const std::string& key, std::string& out);
// "key=1.5,2" gives 1.5 and 2; out is untouched without the key or the comma.
void GetAttributeFloatPair(const std::string& line, const std::string& key, float out[2]);
